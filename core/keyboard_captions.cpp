#include "core/keyboard_captions.h"

#include "core/cp1251.h"

namespace velaris {

const std::array<LetterKey, kLetterKeyCount> kLetterKeys = {{
    {"A", "Ф", 'A', 1},  {"B", "И", 'B', 2},  {"C", "С", 'C', 2},  {"D", "В", 'D', 1},
    {"E", "У", 'E', 0},  {"F", "А", 'F', 1},  {"G", "П", 'G', 1},  {"H", "Р", 'H', 1},
    {"I", "Ш", 'I', 0},  {"J", "О", 'J', 1},  {"K", "Л", 'K', 1},  {"L", "Д", 'L', 1},
    {"M", "Ь", 'M', 2},  {"N", "Т", 'N', 2},  {"O", "Щ", 'O', 0},  {"P", "З", 'P', 0},
    {"Q", "Й", 'Q', 0},  {"R", "К", 'R', 0},  {"S", "Ы", 'S', 1},  {"T", "Е", 'T', 0},
    {"U", "Г", 'U', 0},  {"V", "М", 'V', 2},  {"W", "Ц", 'W', 0},  {"X", "Ч", 'X', 2},
    {"Y", "Н", 'Y', 0},  {"Z", "Я", 'Z', 2},  {"FX", "Х", '[', 0}, {"SC", "Ж", ']', 1},
    {"CC", "Э", ';', 1}, {"MZ", "Ъ", '"', 0}, {"BB", "Б", ',', 2}, {"YY", "Ю", '.', 2},
    {"EE", "Ё", '/', 2},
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
