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

bool IsKeyName(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (name == key.name) return true;
    }
    return false;
}

}  // namespace

const std::array<KeyName, 16> kKeyNames = {{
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

std::string KeyDescription(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (name == key.name) return key.description;
    }
    return {};
}

bool GroupCanHold(char c) {
    return c != '0' && c != '\r' && c != '\n' && c != kPlaceholder;
}

std::size_t GroupRoom(const GroupTexts& groups, std::size_t index) {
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
        total += group.size();
        if (total > kValueCapacity) {
            return GroupProblem{i, "Во всех группах вместе больше " +
                                       std::to_string(kValueCapacity - kGroupsOverhead) +
                                       " знаков."};
        }
    }
    return std::nullopt;
}

std::array<std::optional<HotkeyClash>, kHotkeyCount> HotkeyClashes(const HotkeyNames& names) {
    std::array<std::optional<HotkeyClash>, kHotkeyCount> clashes;
    for (std::size_t i = 0; i < kHotkeyCount; ++i) {
        if (!IsKeyName(names[i])) continue;
        for (const MenuKey& menu : kMenuKeys) {
            if (names[i] == menu.name) clashes[i] = HotkeyClash{std::nullopt, menu.command};
        }
        for (std::size_t j = 0; j < kHotkeyCount && !clashes[i]; ++j) {
            if (j != i && names[j] == names[i]) clashes[i] = HotkeyClash{j, {}};
        }
    }
    return clashes;
}

}  // namespace velaris
