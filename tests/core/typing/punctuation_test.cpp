/*
 * Tests the punctuation-group settings parser, the sign lookup, the spacing rules applied when a
 * sign is typed, and the upper-casing of a line's last character. Text is turned into code page
 * 1251 bytes with Cp before it reaches the code, and results are turned back to UTF-8 for
 * comparison.
 */
#include "core/typing/punctuation.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

// The settings text the tests use as the default. Each group ends at a '0' and opens with its rule
// digit and one separator character; the characters after that are the group's signs, so "01..!?"
// gives rule 1 over ".!?".
const char kDefaultDeistvia[] = "01..!?02.,:;03.-+=04.<{([05.>])}0 ";

// Parses into a copy of `table`, so rows the text does not reach keep the values they had;
// ParseOverDefault passes the default table to see which rows a text changes.
PunctuationTable Parsed(std::string_view text, PunctuationTable table = {}) {
    ParsePunctuationRules(table, text);
    return table;
}

TEST(ParsePunctuationRules, DefaultTextGivesTheFiveGroups) {
    const PunctuationTable t = Parsed(kDefaultDeistvia);
    // Row 0 stays empty with rule 0, and the groups fill rows 1 to 5 in the order they appear.
    const std::pair<const char*, int> expected[] = {{"", 0},    {".!?", 1},  {",:;", 2},
                                                    {"-+=", 3}, {"<{([", 4}, {">])}", 5}};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(t.rows[row].chars, expected[row].first) << row;
        EXPECT_EQ(t.rows[row].rule, expected[row].second) << row;
    }
    EXPECT_EQ(ClassifySign(t, '?'), 1u);
    EXPECT_EQ(ClassifySign(t, '('), 4u);
    // Cp gives one code page 1251 byte per letter, so 'я' is tested as a single char.
    for (char c : Cp("a0 я\"'")) EXPECT_EQ(ClassifySign(t, c), kNotASign) << c;
    EXPECT_EQ(ClassifySign(t, '\0'), kNotASign);  // row 0 never matches
}

struct ParseCase {
    const char* name;
    const char* text;
    // Expected rows 1..5 as "rule:chars" after parsing over the default table.
    std::array<const char*, 5> rows;
};

class ParseOverDefault : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOverDefault, Rows) {
    const PunctuationTable t = Parsed(GetParam().text, Parsed(kDefaultDeistvia));
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(std::to_string(t.rows[row].rule) + ":" + t.rows[row].chars,
                  GetParam().rows[row - 1])
            << "row " << row;
    }
}

// Text before the first '0' opens no group, and a group needs a closing '0', so "1.ab" and "01.ab"
// leave the table as it was. Groups past the fifth are ignored, and a group keeps at most twenty
// signs. In "05x" the 'x' is taken as the separator, which leaves rule 5 with no signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOverDefault,
    ::testing::Values(
        ParseCase{"OneSegmentChangesRowOneOnly",
                  "01.ab0",
                  {"1:ab", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{"NoZeroChangesNothing", "1.ab", {"1:.!?", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{
            "SingleZeroChangesNothing", "01.ab", {"1:.!?", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{"SevenSegmentsFillFiveRows",
                  "01.a02.b03.c04.d05.e01.f02.g0",
                  {"1:a", "2:b", "3:c", "4:d", "5:e"}},
        ParseCase{"LongGroupCutToTwenty",
                  "01.abcdefghijklmnopqrstuvwxy0",
                  {"1:abcdefghijklmnopqrst", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{
            "DigitOnlySegmentIsEmptyGroup", "030", {"3:", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}},
        // A "0" typed inside a group: the empty or non-digit segment it makes is skipped, so the
        // later groups keep their rows.
        ParseCase{
            "EmptySegmentSkipped", "01.ab002.cd0", {"1:ab", "2:cd", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{
            "NonDigitSegmentSkipped", "01.a0xy02.b0", {"1:a", "2:b", "3:-+=", "4:<{([", "5:>])}"}},
        ParseCase{"DigitAfterTypedZeroTakesARow",
                  "01.a05x02.b0",
                  {"1:a", "5:", "2:b", "4:<{([", "5:>])}"}},
        ParseCase{"HighRuleDigitStored", "09.%0", {"9:%", "2:,:;", "3:-+=", "4:<{([", "5:>])}"}}),
    [](const auto& info) { return std::string(info.param.name); });

// '-' sits in row 2 (",-") and in row 3, and the lower row's number is returned.
TEST(ClassifySign, FirstRowWins) {
    const PunctuationTable t = Parsed("01..02.,-03.-0");
    EXPECT_EQ(ClassifySign(t, '-'), 2u);
    EXPECT_EQ(ClassifySign(Parsed("09.%0"), '%'), 9u);  // callers treat 6 and above as no sign
}

struct SpacingCase {
    const char* name;
    const char* line;
    unsigned rule;
    int column;
    const char* expectedLine;
    int expectedColumn;
    bool capitalizeNext;
    bool wordAfterOpeningSign;
};

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, EditsTheEndOfTheLine) {
    const SpacingCase& c = GetParam();
    bool cap = true, after = true;  // both are cleared by every application
    const SpacedLine out = ApplySpacingRule(Cp(c.line), c.rule, c.column, cap, after);
    EXPECT_EQ(Cp1251ToUtf8(out.line), c.expectedLine);
    EXPECT_EQ(out.column, c.expectedColumn);
    EXPECT_EQ(cap, c.capitalizeNext);
    EXPECT_EQ(after, c.wordAfterOpeningSign);
}

// As the cases show, rule 1 takes off a space before the sign, adds one after and asks for a
// capital. Rules 2 and 5 take off one space before and add one after. Rule 3 puts a space on both
// sides. Rule 4 puts a space before only and marks the next word as following an opening sign. In
// CaretInsideLine the line grows by one space, so the caret moves from 2 to 3; in the removal case
// one space goes and one comes, so the caret stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, Spacing,
    ::testing::Values(
        SpacingCase{"Rule1SpaceBefore", "слово .", 1, 7, "слово. ", 7, true, false},
        SpacingCase{"Rule1NoSpace", "слово.", 1, 6, "слово. ", 7, true, false},
        SpacingCase{"Rule2TwoSpacesRemovesOne", "да  ,", 2, 5, "да , ", 5, false, false},
        SpacingCase{"Rule2NoSpace", "да,", 2, 3, "да, ", 4, false, false},
        SpacingCase{"Rule3NoSpace", "а-", 3, 2, "а - ", 4, false, false},
        SpacingCase{"Rule3SpaceBefore", "а -", 3, 3, "а - ", 4, false, false},
        SpacingCase{"Rule4NoSpace", "а(", 4, 2, "а (", 3, false, true},
        SpacingCase{"Rule4SpaceBefore", "а (", 4, 3, "а (", 3, false, true},
        SpacingCase{"Rule5SpaceBefore", "а )", 5, 3, "а) ", 3, false, false},
        SpacingCase{"SignAloneRule1", ".", 1, 1, ". ", 2, true, false},
        // Nothing to part the sign from at a line's start or after a tab.
        SpacingCase{"SignAloneRule3", "-", 3, 1, "- ", 2, false, false},
        SpacingCase{"SignAloneRule4", "(", 4, 1, "(", 1, false, true},
        SpacingCase{"TabBeforeRule3", "\t-", 3, 2, "\t- ", 3, false, false},
        SpacingCase{"TabBeforeRule4", "\t(", 4, 2, "\t(", 2, false, true},
        SpacingCase{"EmptyLine", "", 1, 0, "", 0, false, false},
        SpacingCase{"RuleZero", "а .", 0, 3, "а .", 3, false, false},
        SpacingCase{"RuleSeven", "а .", 7, 3, "а .", 3, false, false},
        // The sign typed mid-line: the end of the line is edited, the caret moves by the net
        // change.
        SpacingCase{"CaretInsideLine", "ab cd,", 2, 2, "ab cd, ", 3, false, false},
        SpacingCase{"CaretInsideLineRemoval", "ab cd .", 1, 1, "ab cd. ", 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the last character is raised; a Latin letter before a digit stays, and an empty string
// comes back empty.
TEST(CapitalizeLastCharacter, UpperCasesByThePagePairs) {
    EXPECT_EQ(Cp1251ToUtf8(CapitalizeLastCharacter(Cp("Да. п"))), "Да. П");
    EXPECT_EQ(Cp1251ToUtf8(CapitalizeLastCharacter(Cp("ё"))), "Ё");
    EXPECT_EQ(CapitalizeLastCharacter("a1"), "a1");
    EXPECT_EQ(CapitalizeLastCharacter(""), "");
}

}  // namespace
}  // namespace velaris
