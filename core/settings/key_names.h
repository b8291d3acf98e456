#pragma once
// The key names a user chooses hotkeys by: the settings file's key table, each with its code
// and what the key is called in Russian (UTF-8), since the stored names are English.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velaris {

struct KeyName {
    const char* name;
    std::uint16_t code;
    const char* description;
};

// The names of the settings file's key table, in its order: the five hotkeys of configP.ini
// choose among these and no others, since the file's format stays as it is.
inline constexpr std::array<KeyName, 16> kKeyNames = {{
    {"ENTER", 13, "клавиша ввода (Enter)"},
    {"UP", 38, "стрелка вверх"},
    {"DOWN", 40, "стрелка вниз"},
    {"NEXT", 34, "страница вниз (Page Down)"},
    {"RIGHT", 39, "стрелка вправо"},
    {"LEFT", 37, "стрелка влево"},
    {"ESC", 27, "клавиша отмены (Esc)"},
    {"F2", 113, "функциональная клавиша F2"},
    {"F3", 114, "функциональная клавиша F3"},
    {"F4", 115, "функциональная клавиша F4"},
    {"F5", 116, "функциональная клавиша F5"},
    {"F6", 117, "функциональная клавиша F6"},
    {"F7", 118, "функциональная клавиша F7"},
    {"F8", 119, "функциональная клавиша F8"},
    {"F9", 120, "функциональная клавиша F9"},
    {"F10", 121, "функциональная клавиша F10"},
}};

// The take-first key is the program's own, kept in its own file: Tab (its default), then the
// key table's names.
inline constexpr std::array<KeyName, kKeyNames.size() + 1> kTakeFirstKeyNames = [] {
    std::array<KeyName, kKeyNames.size() + 1> names{};
    names[0] = {"TAB", 9, "клавиша табуляции (Tab)"};
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) names[i + 1] = kKeyNames[i];
    return names;
}();

// The hand key that moves a word or the selection to the other keyboard layout is the
// program's own as well: keys that type nothing and that no other hotkey or menu command has.
// A name that begins with "SHIFT+" is the key with Shift held.
inline constexpr std::array<KeyName, 5> kSwitchLayoutKeyNames = {{
    {"SHIFT+PAUSE", 19, "Shift и клавиша паузы (Shift+Pause)"},
    {"PAUSE", 19, "клавиша паузы (Pause)"},
    {"SCROLL", 145, "клавиша Scroll Lock"},
    {"F11", 122, "функциональная клавиша F11"},
    {"F12", 123, "функциональная клавиша F12"},
}};

struct ChordKey {
    std::uint16_t code = 0;  // 0: no key
    bool shift = false;

    bool operator==(const ChordKey&) const = default;
};

// The switch-layout key stored under `name`; no key for a name it cannot have.
ChordKey SwitchLayoutKeyOf(std::string_view name);

// The entry of `keys` with this exact name (case-sensitive), or null.
const KeyName* FindKeyName(std::span<const KeyName> keys, std::string_view name);

// The Russian description of a name of the key table; empty for a name the table lacks.
std::string KeyDescription(std::string_view name);

// The code of the take-first key stored under `name`; 0 (no key) for a name it cannot have.
std::uint16_t TakeFirstKeyCode(std::string_view name);

}  // namespace velaris
