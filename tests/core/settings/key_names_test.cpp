#include "core/settings/key_names.h"

#include <gtest/gtest.h>

#include "core/settings/key_table.h"
#include "core/settings/settings.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

// Case and spacing count, as for the key table's names; a name the key cannot have is no key.
TEST(TakeFirstKeyCode, OfTheStoredName) {
    const std::pair<const char*, std::uint16_t> codes[] = {{"TAB", 9}, {"F4", 115}, {"ENTER", 13},
                                                           {"tab", 0}, {"Tab", 0},  {"F11", 0},
                                                           {"", 0},    {"TAB ", 0}, {"KV", 0}};
    for (const auto& [name, code] : codes) EXPECT_EQ(TakeFirstKeyCode(name), code) << name;
}

// Tab is the take-first key's alone: the five hotkeys of configP.ini keep the key table's names.
TEST(KeyNames, TabIsOfferedOnlyForTakingTheFirstWord) {
    EXPECT_EQ(FindKeyName(kKeyNames, "TAB"), nullptr);
    EXPECT_EQ(KeyDescription("TAB"), "");
    ASSERT_NE(FindKeyName(kTakeFirstKeyNames, "TAB"), nullptr);
    EXPECT_EQ(std::string(kTakeFirstKeyNames.front().name), "TAB");
}

// The names and codes the dialog offers are those of the key table the program writes into
// configP.ini, so a hotkey chosen in the dialog gets the key it was shown as.
TEST(KeyNames, AgreeWithTheDefaultKeyTable) {
    testing::TempDir dir;
    WriteSettings(dir.path(), DefaultSettings());
    KeyTable table;
    ASSERT_EQ(ReadKeyTable(dir.path(), table), int(kKeyNames.size()));
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        EXPECT_EQ(table[i].Name, kKeyNames[i].name);
        EXPECT_EQ(table[i].Code, kKeyNames[i].code) << kKeyNames[i].name;
        EXPECT_EQ(TakeFirstKeyCode(kKeyNames[i].name), kKeyNames[i].code);
    }
}

}  // namespace
}  // namespace velaris
