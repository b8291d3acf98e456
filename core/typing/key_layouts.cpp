/*
 * Converts text typed on the wrong keyboard layout between the US and Russian layouts. Two
 * 256-entry byte maps are built once from the key table, starting as identity. They send each
 * key's character on one layout to the same key's character on the other. SwitchLayout counts
 * letters to choose the direction, then maps every byte; bytes of no listed key stay as they are.
 */
#include "core/typing/key_layouts.h"

#include <array>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

struct Maps {
    std::array<char, 256> toRussian;
    std::array<char, 256> toEnglish;
};

// Each key as (US, US with Shift, Russian, Russian with Shift); the keys that type the same
// characters on both layouts (digits, `!`, `%`, `*`, `(`, `-` …) are left out.
constexpr const char* kKeys[][4] = {
    {"`", "~", "ё", "Ё"},  {"2", "@", "2", "\""}, {"3", "#", "3", "№"}, {"4", "$", "4", ";"},
    {"6", "^", "6", ":"},  {"7", "&", "7", "?"},  {"q", "Q", "й", "Й"}, {"w", "W", "ц", "Ц"},
    {"e", "E", "у", "У"},  {"r", "R", "к", "К"},  {"t", "T", "е", "Е"}, {"y", "Y", "н", "Н"},
    {"u", "U", "г", "Г"},  {"i", "I", "ш", "Ш"},  {"o", "O", "щ", "Щ"}, {"p", "P", "з", "З"},
    {"[", "{", "х", "Х"},  {"]", "}", "ъ", "Ъ"},  {"a", "A", "ф", "Ф"}, {"s", "S", "ы", "Ы"},
    {"d", "D", "в", "В"},  {"f", "F", "а", "А"},  {"g", "G", "п", "П"}, {"h", "H", "р", "Р"},
    {"j", "J", "о", "О"},  {"k", "K", "л", "Л"},  {"l", "L", "д", "Д"}, {";", ":", "ж", "Ж"},
    {"'", "\"", "э", "Э"}, {"z", "Z", "я", "Я"},  {"x", "X", "ч", "Ч"}, {"c", "C", "с", "С"},
    {"v", "V", "м", "М"},  {"b", "B", "и", "И"},  {"n", "N", "т", "Т"}, {"m", "M", "ь", "Ь"},
    {",", "<", "б", "Б"},  {".", ">", "ю", "Ю"},  {"/", "?", ".", ","}, {"\\", "|", "\\", "/"},
};

const Maps& KeyMaps() {
    static const Maps maps = [] {
        Maps m;
        for (int c = 0; c < 256; ++c) {
            m.toRussian[c] = m.toEnglish[c] = static_cast<char>(c);
        }
        for (const auto& key : kKeys) {
            for (int shift = 0; shift < 2; ++shift) {
                const char english = key[shift][0];
                // Cp turns the UTF-8 Russian character into its one 1251 byte. The two directions
                // can differ for one byte: toRussian['.'] becomes 'ю', while toEnglish['.']
                // becomes '/'.
                const char russian = Cp(key[2 + shift])[0];
                m.toRussian[static_cast<unsigned char>(english)] = russian;
                m.toEnglish[static_cast<unsigned char>(russian)] = english;
            }
        }
        return m;
    }();
    return maps;
}

}  // namespace

char RussianKeyOf(char english) {
    return KeyMaps().toRussian[static_cast<unsigned char>(english)];
}

char EnglishKeyOf(char russian) {
    return KeyMaps().toEnglish[static_cast<unsigned char>(russian)];
}

bool IsRussianLetterSign(char c) {
    switch (c) {
        case ',':
        case '.':
        case ';':
        case '\'':
        case '[':
        case ']':
        case '`':
        case '<':
        case '>':
        case ':':
        case '"':
        case '{':
        case '}':
        case '~':
            return true;
        default:
            return false;
    }
}

bool IsLatinLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCyrillicLetter(char c) {
    // Bytes below 0x80 are left out, so Latin letters count only as Latin.
    return IsLetter(c) && static_cast<unsigned char>(c) >= 0x80;
}

std::string SwitchLayout(std::string_view text) {
    std::size_t latin = 0, cyrillic = 0, signs = 0;
    for (const char c : text) {
        latin += IsLatinLetter(c);
        cyrillic += IsCyrillicLetter(c);
        signs += IsRussianLetterSign(c);
    }
    // A tie goes to Russian only when a sign typed by a Russian letter key is present. So ";"
    // alone becomes "ж", while digits alone go the English way and stay as they are.
    const bool toRussian = latin > cyrillic || (latin == cyrillic && signs > 0);
    std::string out(text);
    // For example "ghbdtn" has six Latin letters and no Cyrillic ones, so each byte takes its
    // Russian key and the result is "привет".
    for (char& c : out) c = toRussian ? RussianKeyOf(c) : EnglishKeyOf(c);
    return out;
}

}  // namespace velaris
