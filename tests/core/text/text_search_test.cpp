/*
 * Tests TextMatcher, which searches UTF-16 text for a pattern. By default it ignores case the way
 * the CP1251 page pairs its letters, and options make it case-sensitive or whole-word only. The
 * table cases check FindAll's match starts, then check that stepping with FindNext from the end of
 * each match, and FindPrevious from just after its start, lands on the same starts. The last test
 * searches from positions inside the text and covers overlapping matches.
 */
#include "core/text/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

// Case folding agrees with the page's own pairs for every byte of the page, and leaves alone
// what the page cannot hold.
TEST(TextSearch, FoldsByThePagesPairs) {
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        if (byte == kPlaceholder) continue;
        // Folding each byte's character must give the character of that byte's CP1251 lower case,
        // for example Ё to ё.
        EXPECT_EQ(FoldCase(static_cast<char16_t>(Cp1251ToUnicode(byte))),
                  static_cast<char16_t>(Cp1251ToUnicode(ToLower(byte))))
            << "byte " << b;
    }
    // Characters outside the page, a lone high surrogate included, come back unchanged.
    for (char16_t outside : std::u16string(u"ÄΩӘǅ\xD83D")) EXPECT_EQ(FoldCase(outside), outside);
}

struct Case {
    const char* name;
    std::u16string text;
    std::u16string pattern;
    // As the cases use them, {true, false} makes case matter and {false, true} asks for whole
    // words.
    SearchOptions options;
    std::vector<std::size_t> starts;  // of FindAll
};

class FindAllTest : public testing::TestWithParam<Case> {};

TEST_P(FindAllTest, FindsTheMatches) {
    const Case& c = GetParam();
    const TextMatcher matcher(c.pattern, c.options);
    EXPECT_EQ(matcher.FindAll(c.text), c.starts);
    // Each match is found from the end of the one before it, and backwards from just after
    // itself.
    std::size_t from = 0;
    for (const std::size_t start : c.starts) {
        EXPECT_EQ(matcher.FindNext(c.text, from), start);
        // Searching backwards from one past a match's start must still find that match.
        EXPECT_EQ(matcher.FindPrevious(c.text, start + 1), start);
        // The next search starts after the whole match, so overlapping matches are skipped just as
        // FindAll skips them.
        from = start + c.pattern.size();
    }
}

// Starts count UTF-16 units, so each emoji takes two: in a😀b 😀 the second emoji starts at 5, and
// in the whole-word case кот2 is not taken because a digit follows.
const Case kCases[] = {
    {"case_free_by_the_pages_pairs", u"Ёлка ёлка ЕЛКА елка", u"ёЛКА", {}, {0, 5}},
    {"ukrainian_and_serbian_pairs", u"Їжак їжак ЂАК ђак", u"їжак", {}, {0, 5}},
    {"case_matters", u"Ёлка ёлка", u"ёлка", {true, false}, {5}},
    {"latin_too", u"Abc aBC abc", u"abc", {}, {0, 4, 8}},
    {"outside_the_page_as_it_is", u"Äpfel äpfel 日本 😀x 😀X", u"äpfel", {}, {6}},
    {"outside_the_page_exactly", u"日本語 日本 😀x", u"日本", {}, {0, 4}},
    {"emoji_found", u"a😀b 😀", u"😀", {}, {1, 5}},
    {"whole_word", u"кот котик скот кот, (кот) кот2", u"кот", {false, true}, {0, 15, 21}},
    {"whole_word_case_free", u"Кот КОТ котёл", u"кот", {false, true}, {0, 4}},
    {"whole_word_ends_at_a_sign", u"ба, а,б", u"а,", {false, true}, {4}},
    {"whole_word_beside_outside_letters", u"котΩ кот😀 кот", u"кот", {false, true}, {5, 11}},
    {"no_overlap", u"аааа", u"аа", {}, {0, 2}},
    {"empty_pattern_finds_nothing", u"текст", u"", {}, {}},
    {"longer_than_text", u"ко", u"кот", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(TextSearch, FindAllTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(TextSearch, NextAndPreviousFromTheMiddle) {
    const TextMatcher matcher(u"да", {});
    const std::u16string text = u"да нет Да нет дА";
    // In да нет Да нет дА, searching from 1 passes the match at 0 and finds Да at 7; from 15
    // nothing is left, because the last match starts at 14.
    EXPECT_EQ(matcher.FindNext(text, 1), 7u);
    EXPECT_EQ(matcher.FindNext(text, 15), TextMatcher::npos);
    // FindPrevious takes only matches starting before the given position, so from 14 it skips дА
    // and finds 7; with no position it searches from the end and finds 14.
    EXPECT_EQ(matcher.FindPrevious(text, 14), 7u);
    EXPECT_EQ(matcher.FindPrevious(text, 0), TextMatcher::npos);
    EXPECT_EQ(matcher.FindPrevious(text), 14u);
    // Overlapping matches are each found on their own when stepping.
    const TextMatcher pair(u"аа", {});
    // Stepping from 1 finds the overlapping match at 1, which FindAll would skip after taking the
    // match at 0.
    EXPECT_EQ(pair.FindNext(u"ааа", 1), 1u);
    EXPECT_EQ(pair.FindPrevious(u"ааа"), 1u);
}

}  // namespace
}  // namespace velaris
