/*
 * Checks the settings dialog makes before storing. A punctuation group must hold no byte the
 * stored value cannot carry, and must fit within what the settings reader keeps, both alone and
 * together with the others. Hotkeys are compared by key code, looked up in their slot's name list,
 * against each other, and by name against the main window's menu keys.
 */
#include "dialogs/params_checks.h"

#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "core/typing/punctuation.h"

namespace velaris {
namespace {

// "0", the digit and "." before each group, and the closing "0".
constexpr std::size_t kGroupsOverhead = 3 * kGroupCount + 1;

// Plain keys of the main window's menu.
struct MenuKey {
    const char* name;
    const char* command;
};
constexpr MenuKey kMenuKeys[] = {{"F6", "Редактор словарей"}, {"F9", "Параметры"}};

// The code of hotkey `index` named `name`; 0 for no key.
std::uint16_t CodeOf(std::size_t index, std::string_view name) {
    // A name not in this hotkey's own list gives 0, the same as no key, so HotkeyClashes passes it
    // over.
    const KeyName* key = FindKeyName(HotkeyKeyNames(index), name);
    return key ? key->code : 0;
}

}  // namespace

std::span<const KeyName> HotkeyKeyNames(std::size_t index) {
    if (index == kTakeFirstHotkey) return kTakeFirstKeyNames;
    if (index == kSwitchLayoutHotkey) return kSwitchLayoutKeyNames;
    return kKeyNames;
}

bool GroupCanHold(char c) {
    return c != '0' && c != '\r' && c != '\n' && c != kPlaceholder;
}

std::size_t GroupRoom(const GroupTexts& groups, std::size_t index) {
    // Framing takes 16 characters: 3 per group, plus the closing "0". What the others leave is
    // floored at 0 and capped at the per-group limit.
    std::size_t others = kGroupsOverhead;
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        if (i != index) others += groups[i].size();
    }
    const std::size_t left = others < kValueCapacity ? kValueCapacity - others : 0;
    return left < kGroupCapacity ? left : kGroupCapacity;
}

std::string DeistviaOf(const GroupTexts& groups) {
    std::string value;
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        // Not a literal + a temporary string: GCC 12 warns falsely (-Wrestrict) on that.
        value += '0';
        value += std::to_string(i + 1) + "." + groups[i];
    }
    return value + "0";
}

std::optional<GroupProblem> CheckGroups(const GroupTexts& groups) {
    const auto number = [](std::size_t i) { return std::to_string(i + 1); };
    std::size_t total = kGroupsOverhead;
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        const std::string& group = groups[i];
        // Tested before the per-character loop so that a "0" gets its own message, though
        // GroupCanHold would also refuse it.
        if (group.find('0') != std::string::npos) {
            return GroupProblem{i, "В группе " + number(i) +
                                       " стоит «0»: он разделяет группы в файле настроек и не "
                                       "может быть знаком группы."};
        }
        for (const char c : group) {
            if (!GroupCanHold(c)) {
                return GroupProblem{i, "В группе " + number(i) +
                                           " есть перевод строки или знак, который нельзя "
                                           "сохранить в файле настроек."};
            }
        }
        if (group.size() > kGroupCapacity) {
            return GroupProblem{i, "В группе " + number(i) + " больше " +
                                       std::to_string(kGroupCapacity) + " знаков."};
        }
        // The running total stops at the first group that pushes the sum past capacity, so that
        // group is named even when an earlier one is longer.
        total += group.size();
        if (total > kValueCapacity) {
            return GroupProblem{i, "Во всех группах вместе больше " +
                                       std::to_string(kValueCapacity - kGroupsOverhead) +
                                       " знаков."};
        }
    }
    return std::nullopt;
}

std::array<std::optional<HotkeyClash>, kAllHotkeys> HotkeyClashes(const HotkeyNames& names) {
    std::array<std::uint16_t, kAllHotkeys> codes{};
    for (std::size_t i = 0; i < kAllHotkeys; ++i) codes[i] = CodeOf(i, names[i]);
    std::array<std::optional<HotkeyClash>, kAllHotkeys> clashes;
    for (std::size_t i = 0; i < kAllHotkeys; ++i) {
        if (codes[i] == 0) continue;
        for (const MenuKey& menu : kMenuKeys) {
            // A menu clash stops the search among hotkeys below, so a key shared with both a menu
            // command and another hotkey reports the command.
            if (names[i] == menu.name) clashes[i] = HotkeyClash{std::nullopt, menu.command};
        }
        for (std::size_t j = 0; j < kAllHotkeys && !clashes[i]; ++j) {
            // Both hotkeys of a pair get an entry, each naming the other; with three on one key,
            // each names the lowest other index.
            if (j != i && codes[j] == codes[i]) clashes[i] = HotkeyClash{j, {}};
        }
    }
    return clashes;
}

}  // namespace velaris
