#pragma once
// The on-screen keyboard's letter keys without any window: their captions in the Russian and the
// English layout, one-shot Shift, Caps Lock and the layout switch. Captions are code page 1251.

#include <array>
#include <cstddef>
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

class KeyboardCaptions {
  public:
    // Russian layout, captions upper case as designed, Shift engaged, Caps Lock off.
    KeyboardCaptions();

    const std::string& Caption(std::size_t key) const { return captions_[key]; }

    void SetKeysLowerCase() { SetCase(false); }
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
