#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {

// Lets gtest print entries in failure messages as readable UTF-8 instead of raw cp1251 bytes;
// argument-dependent lookup finds it because it sits in velaris.
void PrintTo(const SettingEntry& e, std::ostream* os) {
    *os << "{" << Cp1251ToUtf8(e.Name) << " | " << Cp1251ToUtf8(e.Value) << " | "
        << Cp1251ToUtf8(e.Comment) << "}";
}

namespace {

// Binary mode keeps the fixture's CRLF bytes exact, so the byte-for-byte comparison is fair; a
// file that cannot be opened gives an empty string.
std::string Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(VELARIS_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Settings, DefaultFileIsByteForByteTheDocumentedOne) {
    testing::TempDir dir;
    WriteSettings(dir.path(), DefaultSettings());
    EXPECT_EQ(dir.Read("configP.ini"), Fixture("default_configP.ini"));
    EXPECT_EQ(ReadSettings(dir.path(), true), DefaultSettings());
    // The default Deistvia value ends in a blank, and that blank must survive a write and a read.
    EXPECT_EQ(ReadSettings(dir.path(), true)[kDeistvia].Value.back(), ' ');
}

TEST(Settings, MissingFileGivesDefaultsAndWritesNothing) {
    testing::TempDir dir;
    EXPECT_EQ(ReadSettings(dir.path(), true), DefaultSettings());
    // A missing file gives the defaults and does not create configP.ini.
    EXPECT_FALSE(dir.Exists("configP.ini"));
}

TEST(Settings, UnreadableFileIsAnError) {
    testing::TempDir dir;
    // A folder standing where the file should be makes the read throw FileError instead of falling
    // back to the defaults.
    std::filesystem::create_directory(dir.path() / "configP.ini");
    EXPECT_THROW(ReadSettings(dir.path(), true), FileError);
}

// Twelve lines as a user might have them; `line(n)` swaps in one line.
std::string UserLines(int replace = 0, const std::string& with = "") {
    std::string text;
    for (int n = 1; n <= 12; ++n) {
        std::string line = n == replace ? with
                           : n == 12    ? "Deistvia=01.?0 groups"
                                     : "Name" + std::to_string(n) + "=v" + std::to_string(n) + "/c";
        text += line + "\r\n";
    }
    return text;
}

// entry is an index into ProgramSettings, such as kClovar; expected is the entry that index should
// hold after the read.
struct ReadCase {
    const char* name;
    std::string file;
    std::size_t entry;
    SettingEntry expected;
};

class ReadLine : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLine, GivesTheEntry) {
    testing::TempDir dir;
    dir.Write("configP.ini", GetParam().file);
    EXPECT_EQ(ReadSettings(dir.path(), true)[GetParam().entry], GetParam().expected);
}

// 120 bytes, longer than the value's cut of 100.
const std::string k120(120, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, ReadLine,
    ::testing::Values(
        ReadCase{"Plain", UserLines(), kSavePeriod, {"Name4", "v4", "c"}},
        // Position, not name, decides the entry: line 10 is entry 10, line 12 entry 9.
        ReadCase{"Line10", UserLines(), kVirtualKLABA, {"Name10", "v10", "c"}},
        ReadCase{"Line12", UserLines(), kDeistvia, {"Deistvia", "01.?0", "groups"}},
        ReadCase{"ClovarSecond", UserLines(2, "Clovar=1/x"), kFontText, {"Clovar", "1", "x"}},
        ReadCase{"CommentWithSlash", UserLines(1, "A=1/a/b"), kClovar, {"A", "1/a", "b"}},
        ReadCase{"CommentWithEquals", UserLines(1, "A=1/a=b"), kClovar, {"A=1/a", "", "a=b"}},
        ReadCase{"NoEquals", UserLines(1, "AB/c"), kClovar, {"", "AB", "c"}},
        ReadCase{"NoSlash", UserLines(1, "A=1"), kClovar, {"A", "", "A=1"}},
        ReadCase{"LongFieldsCut",
                 UserLines(1, std::string(30, 'n') + "=" + k120 + "/" + std::string(300, 'c')),
                 kClovar,
                 {std::string(20, 'n'), std::string(100, 'x'), std::string(255, 'c')}},
        ReadCase{"DeistviaWithoutTrailingBlank",
                 UserLines(12, "Deistvia=01.,0 "),
                 kDeistvia,
                 {"Deistvia", "01.,0", ""}},
        ReadCase{"DeistviaBlankInsideGroup",
                 UserLines(12, "Deistvia=01., ;0 c"),
                 kDeistvia,
                 {"Deistvia", "01., ;0", "c"}},
        ReadCase{"DeistviaNoBlank",
                 UserLines(12, "Deistvia=01.0"),
                 kDeistvia,
                 {"Deistvia", "", "Deistvia=01.0"}},
        ReadCase{"DeistviaShort", UserLines(12, "D=1"), kDeistvia, {"D=1", "", "D=1"}},
        ReadCase{"LoneLf", "A=1/a\nB=2/b\n", kFontText, {"B", "2", "b"}},
        ReadCase{"LoneCr", "A=1/a\rB=2/b\r", kFontText, {"B", "2", "b"}},
        ReadCase{"NulIsAnOrdinaryByte",
                 std::string("A=1\0/a\r\n", 8),
                 kClovar,
                 {"A", std::string("1\0", 2), "a"}},
        ReadCase{"EmptyFile", "", kClovar, {}},
        ReadCase{"FiveLinesLeaveTheRestEmpty",
                 "a=1/\r\nb=2/\r\nc=3/\r\nd=4/\r\ne=5/\r\n",
                 kZbykKLABA,
                 {}},
        ReadCase{"FourteenLinesReadThirteen",
                 UserLines() + "KV=|F2-$71|\r\nX=9/y\r\n",
                 kZbykKLABA,
                 {"Name11", "v11", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Deistvia's "=" and "/" must come back as they were, and a 400-byte comment comes back cut to
// kCommentCapacity.
TEST(Settings, WriteCutsFieldsAndRoundTripsUserValues) {
    testing::TempDir dir;
    ProgramSettings s = DefaultSettings();
    s[kSavePeriod].Value = "15";
    s[kDeistvia].Value = "01.=/0";  // "=" and "/" are why line 12 uses a blank
    s[kClovar].Comment = std::string(400, 'c');
    WriteSettings(dir.path(), s);
    const ProgramSettings back = ReadSettings(dir.path(), true);
    EXPECT_EQ(back[kSavePeriod].Value, "15");
    EXPECT_EQ(back[kDeistvia].Value, "01.=/0");
    EXPECT_EQ(back[kClovar].Comment.size(), kCommentCapacity);
}

// What the window says about each kind of bad period, and the periods it takes.
TEST(SavePeriod, SaysWhatIsWrongWithTheValue) {
    // "5 " and "+5" are not integers; "-0" counts as below zero; "00" counts as zero rather than
    // off; the largest accepted period is 35791.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"abc", "не является целым числом"},
        {"", "не является целым числом"},
        {"5 ", "не является целым числом"},
        {"+5", "не является целым числом"},
        {"-5", "меньше нуля"},
        {"-0", "меньше нуля"},
        {"00", "равен нулю"},
        {"35792", "больше 35791"},
        {"99999999999", "больше 35791"},
    };
    // Each bad value must name its problem and must not switch saving off.
    for (const auto& [value, problem] : bad) {
        const SavePeriod period = ParseSavePeriod(value);
        EXPECT_NE(period.problem.find(problem), std::string::npos)
            << value << ": " << period.problem;
        EXPECT_FALSE(period.off) << value;
    }
    // Only "0" turns saving off; "007" is read as 7, and 35791 passes with no problem.
    EXPECT_TRUE(ParseSavePeriod("0").off);
    EXPECT_EQ(ParseSavePeriod("5").minutes, 5);
    EXPECT_EQ(ParseSavePeriod("007").minutes, 7);
    EXPECT_EQ(ParseSavePeriod("35791").minutes, 35791);
    EXPECT_TRUE(ParseSavePeriod("35791").problem.empty());
}

}  // namespace
}  // namespace velaris
