#pragma once
// What the settings dialog checks before OK stores anything: punctuation groups that the
// settings file gives back exactly as typed, and hotkeys whose key nothing else uses. Plain
// C++ on code page 1251 texts; messages are Russian, in UTF-8.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "core/settings/key_names.h"

namespace velaris {

inline constexpr std::size_t kGroupCount = 5;
using GroupTexts = std::array<std::string, kGroupCount>;

// "0" opens the next group of the stored value and a line break would end its line, so neither
// can be a sign of a group; nor can the byte that stands for characters outside the code page.
bool GroupCanHold(char c);

// The most characters group `index` can have beside the others: the reader cuts a group to
// kGroupCapacity and the stored value to kValueCapacity.
std::size_t GroupRoom(const GroupTexts& groups, std::size_t index);

// The stored value: "01." + group 1 + … + "05." + group 5 + "0".
std::string DeistviaOf(const GroupTexts& groups);

struct GroupProblem {
    std::size_t index;   // the group, from 0
    std::string reason;  // what cannot be kept, to show
};
// The first group that would not read back as it is; nullopt when all would.
std::optional<GroupProblem> CheckGroups(const GroupTexts& groups);

// The five hotkeys of configP.ini in the record's order (KeyKClovar, KeyExitClovar,
// KeyAddClovar, KeyOnOffClovar, KeySelectClovar), then the program's own take-first and
// switch-layout keys.
inline constexpr std::size_t kHotkeyCount = 5;
inline constexpr std::size_t kTakeFirstHotkey = kHotkeyCount;
inline constexpr std::size_t kSwitchLayoutHotkey = kHotkeyCount + 1;
inline constexpr std::size_t kAllHotkeys = kHotkeyCount + 2;
using HotkeyNames = std::array<std::string, kAllHotkeys>;

// The names hotkey `index` may have: the key table's, or the program's own keys' own lists.
std::span<const KeyName> HotkeyKeyNames(std::size_t index);

// What else uses a hotkey's key: another of the seven, or a command of the main window's menu.
struct HotkeyClash {
    std::optional<std::size_t> hotkey;
    std::string command;  // the menu command's name when no hotkey
};
// For each hotkey, what else has its key. A name the hotkey cannot have is no key (the window
// then asks for a restart, or takes no word by key) and clashes with nothing.
std::array<std::optional<HotkeyClash>, kAllHotkeys> HotkeyClashes(const HotkeyNames& names);

}  // namespace velaris
