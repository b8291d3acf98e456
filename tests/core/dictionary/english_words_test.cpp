/*
 * Checks how English word lists are built from text and read from files. FromLines keeps some
 * lines and drops others, and lookups ignore case. A missing file gives no list rather than an
 * error.
 */
#include "core/dictionary/english_words.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

TEST(EnglishWords, TheListsWordsCaseIgnored) {
    const EnglishWords list = EnglishWords::FromLines(
        "A\na\nb\nI\nx\ncat\ncat's\nCat\nDOG\r\nzebra\n\xC3\x85ngstr\xC3\xB6m\ne-mail\n\naardvark");
    // Kept: "a" and "I" as one-letter words, "cat", "dog" (its CR dropped), "zebra" and
    // "aardvark". Dropped: other one-letter words, lines with an apostrophe, hyphen or non-ASCII
    // letters, and the empty line. "Cat" repeats "cat" ignoring case, so six entries remain.
    const struct {
        const char* word;
        bool holds;
    } cases[] = {
        {"a", true},   {"A", true},       {"I", true},      {"i", true},        {"cat", true},
        {"CAT", true}, {"dog", true},     {"zebra", true},  {"aardvark", true}, {"b", false},
        {"x", false},  {"cat's", false},  {"cats", false},  {"ca", false},      {"e-mail", false},
        {"", false},   {"zebras", false}, {"ngstr", false}, {"dog\r", false},
    };
    for (const auto& c : cases) EXPECT_EQ(list.Holds(c.word), c.holds) << c.word;
    EXPECT_FALSE(list.Holds(Cp("кот")));
    EXPECT_EQ(list.size(), 6u);  // a, i, cat, dog, zebra, aardvark
}

// ReadEnglishWords returns nullopt rather than throwing when the file is absent.
TEST(EnglishWords, AMissingListIsNoneAndNoFault) {
    testing::TempDir dir;
    EXPECT_EQ(ReadEnglishWords(dir.path() / "american-english"), std::nullopt);
    dir.Write("american-english", "layout\nkeyboard\n");
    const std::optional<EnglishWords> list = ReadEnglishWords(dir.path() / "american-english");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->Holds("Keyboard"));
}

}  // namespace
}  // namespace velaris
