/*
 * Keeps the on-screen letter captions in step with Shift, Caps Lock and the layout switch. SetCase
 * re-cases captions and Latin letters together and records the case. ENRUSClick reads that case to
 * restore the Russian captions it saved. The Shift, Caps Lock and typed-character handlers change
 * case only through SetKeysLowerCase or SetKeysUpperCase.
 */
#include "core/keyboard_captions.h"

#include "core/cp1251.h"

namespace velaris {

const std::array<LetterKey, kLetterKeyCount> kLetterKeys = {{
    {"A", "Ф", 'A'},  {"B", "И", 'B'},  {"C", "С", 'C'},  {"D", "В", 'D'},  {"E", "У", 'E'},
    {"F", "А", 'F'},  {"G", "П", 'G'},  {"H", "Р", 'H'},  {"I", "Ш", 'I'},  {"J", "О", 'J'},
    {"K", "Л", 'K'},  {"L", "Д", 'L'},  {"M", "Ь", 'M'},  {"N", "Т", 'N'},  {"O", "Щ", 'O'},
    {"P", "З", 'P'},  {"Q", "Й", 'Q'},  {"R", "К", 'R'},  {"S", "Ы", 'S'},  {"T", "Е", 'T'},
    {"U", "Г", 'U'},  {"V", "М", 'V'},  {"W", "Ц", 'W'},  {"X", "Ч", 'X'},  {"Y", "Н", 'Y'},
    {"Z", "Я", 'Z'},  {"FX", "Х", '['}, {"SC", "Ж", ']'}, {"CC", "Э", ';'}, {"MZ", "Ъ", '"'},
    {"BB", "Б", ','}, {"YY", "Ю", '.'}, {"EE", "Ё", '/'},
}};

KeyboardCaptions::KeyboardCaptions() {
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        captions_[i] = Cp(kLetterKeys[i].russian);
        latin_[i] = kLetterKeys[i].english;
    }
}

void KeyboardCaptions::SetCase(bool upper) {
    upperCase_ = upper;
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        captions_[i] = upper ? ToUpper(captions_[i]) : ToLower(captions_[i]);
        latin_[i] = upper ? ToUpper(latin_[i]) : ToLower(latin_[i]);
    }
}

// In this class SetKeysLowerCase leaves ShiftEngaged alone, so the flag is cleared here itself.
void KeyboardCaptions::CharacterTyped() {
    if (!ShiftEngaged) return;
    ShiftEngaged = false;
    SetKeysLowerCase();
}

void KeyboardCaptions::ShiftClick() {
    if (ShiftEngaged) {
        SetKeysLowerCase();
        ShiftEngaged = false;
    } else {
        SetKeysUpperCase();
        ShiftEngaged = true;
    }
}

void KeyboardCaptions::CapsLockClick() {
    if (!CapsLockOn) {
        CapsLockOn = true;
        SetKeysUpperCase();
    } else {
        CapsLockOn = false;
        SetKeysLowerCase();
    }
}

// Leaving Russian saves the current captions and shows the Latin ones. Coming back re-cases the
// saved ones by upperCase_, so a case change made while in English carries over.
void KeyboardCaptions::ENRUSClick() {
    if (!EnglishLayout) {
        EnglishLayout = true;
        for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
            SavedRussianCaptions[i] = captions_[i];
            captions_[i] = std::string(1, latin_[i]);
        }
        return;
    }
    EnglishLayout = false;
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        const std::string& saved = SavedRussianCaptions[i];
        captions_[i] = upperCase_ ? ToUpper(saved) : ToLower(saved);
    }
}

}  // namespace velaris
