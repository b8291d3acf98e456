#pragma once
// The on-screen keyboard's letter keys without any window: their captions in the Russian and the
// English layout, one-shot Shift, Caps Lock and the layout switch. Captions are code page 1251.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velaris {

inline constexpr std::size_t kLetterKeyCount = 33;

struct LetterKey {
    const char* id;       // the key's control name
    const char* russian;  // its Russian caption as designed (upper case), UTF-8
    char english;         // its English caption: a Latin letter (for A to Z) or a fixed symbol
};

// In the order the layout switch walks them: A to Z, then FX, SC, CC, MZ, BB, YY, EE.
extern const std::array<LetterKey, kLetterKeyCount> kLetterKeys;

// The virtual-key code of the physical key in the place of letter key `index`: A to Z their own,
// the other Russian letters the punctuation keys of the English layout.
std::uint16_t LetterKeyCode(std::size_t index);

// The physical key that types `c` (code page 1251) on a Russian keyboard, and whether Shift goes
// with it; a character the Russian layout lacks as on the English one. Code 0 when no key types it.
struct PhysicalKey {
    std::uint16_t code = 0;
    bool shifted = false;
};
PhysicalKey PhysicalKeyOf(char c);

class KeyboardCaptions {
  public:
    // Russian layout, captions upper case as designed, Shift engaged, Caps Lock off.
    KeyboardCaptions();

    const std::string& Caption(std::size_t key) const { return captions_[key]; }

    // Lower case lets an engaged Shift go: its look says what the next click types.
    void SetKeysLowerCase() {
        SetCase(false);
        ShiftEngaged = false;
    }
    void SetKeysUpperCase() { SetCase(true); }

    // A character key was typed: an engaged Shift lets go, whatever Caps Lock says.
    void CharacterTyped();
    void ShiftClick();
    void CapsLockClick();
    // To English and back. Back in Russian the captions saved on the way out return in the
    // case the keys have now, so a caption always shows what a click types.
    void ENRUSClick();

    bool ShiftEngaged = true;
    bool CapsLockOn = false;
    bool EnglishLayout = false;
    std::array<std::string, kLetterKeyCount> SavedRussianCaptions;

  private:
    void SetCase(bool upper);

    std::array<std::string, kLetterKeyCount> captions_;
    std::array<char, kLetterKeyCount> latin_;  // the Latin letter of A to Z, in its current case
    bool upperCase_ = true;                    // the case the last case change gave the keys
};

}  // namespace velaris
