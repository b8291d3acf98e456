/*
 * Maps letter keys and characters to physical keys, and keeps the on-screen captions in step with
 * Shift, Caps Lock and the layout. kLetterKeys feeds both LetterKeyCode and the constructor, and
 * PhysicalKeyOf looks letters up through it before trying a table of signs. SetCase re-cases
 * captions and Latin letters together and records the case, which ENRUSClick reads to restore the
 * Russian captions it saved. The Shift, Caps Lock and typed-character handlers change case only
 * through SetKeysLowerCase or SetKeysUpperCase.
 */
#include "core/keyboard/keyboard_captions.h"

#include "core/text/cp1251.h"

#include <string_view>
#include <utility>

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

// A one-letter id is its own code ("Q" gives 81); the others come from the list below, so "FX"
// gives 219; an id in neither gives 0. index must be below kLetterKeyCount.
std::uint16_t LetterKeyCode(std::size_t index) {
    const std::string_view id = kLetterKeys[index].id;
    if (id.size() == 1) return static_cast<std::uint16_t>(id[0]);
    const std::pair<const char*, std::uint16_t> others[] = {
        {"FX", 219}, {"MZ", 221}, {"SC", 186}, {"CC", 222}, {"BB", 188}, {"YY", 190}, {"EE", 192}};
    for (const auto& [name, code] : others) {
        if (id == name) return code;
    }
    return 0;
}

PhysicalKey PhysicalKeyOf(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Digits go unshifted and capital Latin letters shifted; small ones take their capital's code,
    // so 'q' gives 81 unshifted.
    if (b >= '0' && b <= '9') return {b, false};
    if (b >= 'A' && b <= 'Z') return {b, true};
    if (b >= 'a' && b <= 'z') return {static_cast<std::uint16_t>(b - 'a' + 'A'), false};
    // Each Russian letter is compared by the one 1251 byte of its capital and then of its small
    // form, so 'Ф' gives the A key shifted and 'ф' the same key unshifted.
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        const std::string upper = Cp(kLetterKeys[i].russian);
        if (c == upper[0]) return {LetterKeyCode(i), true};
        if (c == ToLower(upper)[0]) return {LetterKeyCode(i), false};
    }
    // The Russian layout's signs first, then those only the English layout has.
    struct Sign {
        const char* utf8;
        std::uint16_t code;
        bool shifted;
    };
    static const Sign kSigns[] = {
        {"!", '1', true},   {"\"", '2', true}, {"№", '3', true},  {";", '4', true},
        {"%", '5', true},   {":", '6', true},  {"?", '7', true},  {"*", '8', true},
        {"(", '9', true},   {")", '0', true},  {"-", 189, false}, {"_", 189, true},
        {"=", 187, false},  {"+", 187, true},  {".", 191, false}, {",", 191, true},
        {"\\", 220, false}, {"/", 220, true},  {"@", '2', true},  {"#", '3', true},
        {"$", '4', true},   {"^", '6', true},  {"&", '7', true},  {"'", 222, false},
        {"[", 219, false},  {"]", 221, false}, {"{", 219, true},  {"}", 221, true},
        {"<", 188, true},   {">", 190, true},  {"`", 192, false}, {"~", 192, true},
        {"|", 220, true},   {" ", 32, false},
    };
    // Signs are compared after conversion to 1251, so '№' matches its single byte; the first match
    // wins, and a character no entry types gives code 0.
    for (const Sign& sign : kSigns) {
        if (Cp(sign.utf8) == std::string(1, c)) return {sign.code, sign.shifted};
    }
    return {};
}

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

// Leaving Russian saves the captions as they are and shows latin_, already in the current case.
// Coming back re-cases the saved ones by upperCase_: switch while upper, type once (Shift lets
// go), switch back, and 'ф' shows where 'Ф' was.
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
