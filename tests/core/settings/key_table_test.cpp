/*
 * ReadKeyTable reads the KV line of configP.ini into a KeyTable of code and name pairs and returns
 * how many pairs it found. KeyCodeByName looks a name up in that table, and when the file is
 * missing it writes the default settings first. Each test works in its own TempDir. Codes may be
 * decimal or "$"-prefixed hex and must fit in 0 to 65535; a bad one throws ConversionError, whose
 * message quotes the offending bytes.
 */
#include "core/settings/key_table.h"

#include <gtest/gtest.h>

#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

TEST(KeyCodeByName, DefaultTable) {
    testing::TempDir dir;
    WriteSettings(dir.path(), DefaultSettings());
    KeyTable table;
    // The default settings carry a key table of 16 pairs.
    EXPECT_EQ(ReadKeyTable(dir.path(), table), 16);
    // Names are case-sensitive and 0 means "no such key": "down" and the unlisted "F11" both give
    // 0.
    const std::pair<const char*, int> codes[] = {{"ENTER", 13}, {"UP", 38},  {"DOWN", 40},
                                                 {"NEXT", 34},  {"ESC", 27}, {"F2", 113},
                                                 {"F10", 121},  {"down", 0}, {"F11", 0}};
    for (const auto& [name, code] : codes) {
        EXPECT_EQ(KeyCodeByName(dir.path(), name, table), code) << name;
    }
}

TEST(KeyCodeByName, MissingFileIsCreatedWithTheDefaults) {
    testing::TempDir dir;
    KeyTable table;
    // With no configP.ini the lookup still succeeds, and the file it leaves behind reads back as
    // exactly the defaults.
    EXPECT_EQ(KeyCodeByName(dir.path(), "DOWN", table), 40);  // found in the table just written
    EXPECT_EQ(ReadSettings(dir.path(), true), DefaultSettings());
    EXPECT_EQ(KeyCodeByName(dir.path(), "F8", table), 119);
}

TEST(KeyCodeByName, FileWithoutTableKeepsTheUserSettings) {
    testing::TempDir dir;
    ProgramSettings user = DefaultSettings();
    user[kSavePeriod].Value = "7";
    user[kKeyAddClovar].Value = "F9";
    std::string text = SettingsFileText(user);
    // Cutting the text before "KV=" leaves a file with settings but no key table; the lookup must
    // supply the table while the user's period of 7 and hotkey F9 survive in the file.
    text.erase(text.find("KV="));  // twelve lines, written by hand
    dir.Write("configP.ini", text);
    KeyTable table;
    EXPECT_EQ(KeyCodeByName(dir.path(), "F9", table), 120);
    EXPECT_EQ(ReadSettings(dir.path(), true), user);

    // Even a file of one line gets a table, and the eleven missing settings take their default
    // values.
    dir.Write("configP.ini", "Clovar=1/c\r\n");  // one line: the rest take their defaults
    EXPECT_EQ(KeyCodeByName(dir.path(), "F9", table), 120);
    ProgramSettings expected = DefaultSettings();
    expected[kClovar] = {"Clovar", "1", "c"};
    EXPECT_EQ(ReadSettings(dir.path(), true), expected);
}

struct TableCase {
    const char* name;
    const char* lines;
    KeyTable expected;  // empty: the read finds no pair
};

class ReadTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReadTable, Rows) {
    testing::TempDir dir;
    dir.Write("configP.ini", GetParam().lines);
    // The table starts non-empty to show whether a read replaces what was there; the contents are
    // compared only when pairs were found.
    KeyTable table = {{1, "earlier"}};
    const int count = ReadKeyTable(dir.path(), table);
    EXPECT_EQ(count, static_cast<int>(GetParam().expected.size()));
    if (count > 0) {
        EXPECT_EQ(table, GetParam().expected);
    }
}

// Examples: "MINUS--$BD" splits at its last dash into the name "MINUS-" and hex BD, 189. In
// "KV|A-1|B-2" the text after the last bar has no closing bar, so only A counts. Either "=" or "|"
// may follow KV, but "XKV" is not a key line.
INSTANTIATE_TEST_SUITE_P(
    Tables, ReadTable,
    ::testing::Values(TableCase{"HexAndDecimal", "KV=|A-$26|B-13|", {{38, "A"}, {13, "B"}}},
                      TableCase{"SplitAtLastDash", "KV|MINUS--$BD|", {{0xBD, "MINUS-"}}},
                      TableCase{"TwoLinesLoneCr", "KV|A-1|\rx\rKV|B-2|", {{1, "A"}, {2, "B"}}},
                      TableCase{"LastBarOpensNothing", "KV|A-1|B-2", {{1, "A"}}},
                      TableCase{"NotAKeyLine", "K\r\nXKV|A-1|\r\n", {}},
                      TableCase{"NoPairs", "KV=\r\n", {}},
                      TableCase{"Largest", "KV|A-65535|B-$FFFF|", {{65535, "A"}, {65535, "B"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every non-number, an empty code, a bare "$", trailing junk, codes just past 65535 in decimal or
// hex, a code too long for any integer, and a pair with no dash all throw.
TEST(ReadKeyTable, BadCodesAreConversionErrors) {
    testing::TempDir dir;
    KeyTable table;
    for (const char* line : {"KV|A-x|", "KV|A-|", "KV|A-$|", "KV|A-12z|", "KV|A-65536|",
                             "KV|A-$10000|", "KV|A-99999999999999999999|", "KV|ENTER|"}) {
        dir.Write("configP.ini", line);
        EXPECT_THROW(ReadKeyTable(dir.path(), table), ConversionError) << line;
    }
}

// Bytes a message box cannot show are quoted as visible escapes: a NUL no longer ends the text.
TEST(ReadKeyTable, MessageShowsEveryByteOfTheBadCode) {
    testing::TempDir dir;
    KeyTable table;
    // The length of 14 is given so the string keeps its embedded NUL; without it the text would
    // stop at "KV|A-$77".
    dir.Write("configP.ini", std::string("KV|A-$77\0zz\x01|", 14));
    try {
        ReadKeyTable(dir.path(), table);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("«$77\\x00zz\\x01» не является кодом клавиши."), std::string::npos)
            << message;
    }
    // cp1251 letters come out as UTF-8, while the tab and byte 0x98 become \x09 and \x98.
    EXPECT_EQ(QuotedForMessage(Cp("ёж") + "\t\x98"), "ёж\\x09\\x98");
}

}  // namespace
}  // namespace velaris
