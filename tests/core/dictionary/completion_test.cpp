#include "core/dictionary/completion.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

DictionaryWords List(std::initializer_list<const char*> utf8, WordListMode mode) {
    std::string text;
    for (const char* w : utf8) text += Cp(w) + "\r\n";
    DictionaryWords words;
    words.SetMode(mode);
    words.AssignText(text);
    return words;
}

DictionaryWords Sorted(std::initializer_list<const char*> utf8) {
    return List(utf8, WordListMode::Sorted);
}

TEST(KeepLetters, KeepsOnlyLettersOfCompletion) {
    EXPECT_EQ(Cp1251ToUtf8(KeepLetters(Cp("Ёж-2009, ёлка!"))), "Ёжёлка");
    EXPECT_EQ(KeepLetters(Cp("1-№ «»ЎЄ")), "");
}

struct CaretCase {
    const char* line;
    int column;
    const char* fragment;
};

class WordAtCaretTest : public ::testing::TestWithParam<CaretCase> {};

TEST_P(WordAtCaretTest, CutsTheFragment) {
    EXPECT_EQ(Cp1251ToUtf8(WordAtCaret(Cp(GetParam().line), GetParam().column)),
              GetParam().fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordAtCaretTest,
    ::testing::Values(CaretCase{"Привет,", 3, "Привет,"},  // no space: the whole line
                      CaretCase{"12", 0, "12"}, CaretCase{"да пр", 5, "пр"},
                      CaretCase{"да пр", 3, "пр"}, CaretCase{"привет мир", 3, "привет"},
                      CaretCase{"да (сл", 6, "сл"}, CaretCase{"да ", 3, ""},
                      CaretCase{"да пр", 99, "пр"},
                      // An opening quote or bracket before the word is no part of it.
                      CaretCase{"\"Сев", 4, "Сев"}, CaretCase{"«Сев", 2, "Сев"},
                      CaretCase{"да \"Сев", 3, "Сев"}));

TEST(FindFirstMatch, FirstWordBeginningWithTheFragment) {
    const DictionaryWords words = Sorted({"а", "абажур", "банк", "бант", "баня", "вал"});
    EXPECT_EQ(FindFirstMatch(words, Cp("бан")), 2u);
    EXPECT_EQ(FindFirstMatch(words, Cp("а")), 0u);  // a match at position 0 is offered
    EXPECT_EQ(FindFirstMatch(words, Cp("Баня")), 4u);
    EXPECT_EQ(FindFirstMatch(words, Cp("ба,н")), 2u);  // signs in the fragment do not count
    EXPECT_EQ(FindFirstMatch(words, Cp("ааа")), std::nullopt);  // below every word
    EXPECT_EQ(FindFirstMatch(words, Cp("яма")), std::nullopt);  // above every word
    EXPECT_EQ(FindFirstMatch(words, Cp("банкир")), std::nullopt);
    EXPECT_EQ(FindFirstMatch(words, "12"), std::nullopt);  // no letter: nothing to offer
    EXPECT_EQ(FindFirstMatch(DictionaryWords{}, Cp("а")), std::nullopt);
}

// Every word of a mixed list is found by each of its own beginnings: capitals, hyphens, digits,
// "ё" and Latin words included.
TEST(FindFirstMatch, EveryWordFoundByItsOwnBeginning) {
    const DictionaryWords words =
        Sorted({"Ёлка", "ёж", "елец", "ежевика", "кто-то", "ктото", "Кто", "2009-й", "Москва",
                "москвич", "Zebra", "apple", "жёлудь", "желудь", "щ", "ящер", "-"});
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word(words[i]);
        for (std::size_t len = 1; len <= word.size(); ++len) {
            const std::string fragment = word.substr(0, len);
            const auto found = FindFirstMatch(words, fragment);
            if (KeepLetters(fragment).empty()) {
                EXPECT_EQ(found, std::nullopt);
                continue;
            }
            ASSERT_TRUE(found.has_value()) << Cp1251ToUtf8(fragment);
            EXPECT_LE(*found, i) << Cp1251ToUtf8(fragment);
            // Nothing before the result matches, the result and the word itself do.
            const std::string key = ToLower(KeepLetters(fragment));
            for (std::size_t j = *found; j <= i; ++j) {
                EXPECT_EQ(ToLower(KeepLetters(words[j])).rfind(key, 0), 0u)
                    << Cp1251ToUtf8(fragment) << " at " << j;
            }
            if (*found > 0) {
                EXPECT_NE(ToLower(KeepLetters(words[*found - 1])).rfind(key, 0), 0u);
            }
        }
    }
}

// The same property on a larger random list, against a plain scan.
TEST(FindFirstMatch, AgreesWithAScanOnRandomWords) {
    std::mt19937 rng(7);
    const std::string alphabet = Cp("аеёжяАЕЁЯz-1 ");
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (int n = 1 + rng() % 6; n > 0; --n) w += alphabet[rng() % alphabet.size()];
        text += w + "\n";
    }
    DictionaryWords words;
    words.SetMode(WordListMode::Sorted);
    words.AssignText(text);
    for (int i = 0; i < 500; ++i) {
        std::string fragment;
        for (int n = 1 + rng() % 3; n > 0; --n) fragment += alphabet[rng() % 9];
        const std::string key = ToLower(KeepLetters(fragment));
        std::optional<std::size_t> expected;
        for (std::size_t j = 0; j < words.size() && !expected; ++j) {
            if (ToLower(KeepLetters(words[j])).rfind(key, 0) == 0) expected = j;
        }
        EXPECT_EQ(FindFirstMatch(words, fragment), expected) << Cp1251ToUtf8(fragment);
    }
}

TEST(MatchCase, CarriesTheTypedCapitals) {
    struct {
        const char* typed;
        const char* word;
        const char* offered;
    } const table[] = {
        {"При", "привет", "Привет"},
        {"ПРИ", "привет", "ПРИВЕТ"},  // two capitals or more, all capitals: the word too
        {"СН", "сначала", "СНАЧАЛА"},
        {"ЁЛ", "ёлка", "ЁЛКА"},
        {"КТО-Т", "кто-то", "КТО-ТО"},
        {"П", "привет", "Привет"},  // one capital is the first letter's
        {"ПРи", "привет", "ПРивет"},
        {"при", "привет", "привет"},
        {"пРи", "привет", "пРивет"},
        {"Привет,", "приветствие", "Приветствие"},
        {"при", "ПРИВЕТ", "ПРИВЕТ"},  // never lower-cases the word
        {"Ёл", "ёлка", "Ёлка"},       // Ё is a capital too
        {"Приветствие", "при", "При"},
    };
    for (const auto& c : table) {
        EXPECT_EQ(Cp1251ToUtf8(MatchCase(Cp(c.typed), Cp(c.word))), c.offered) << c.typed;
    }
}

TEST(CandidatePage, PagesThroughTheListInTheTypedCase) {
    const DictionaryWords words = Sorted({"а", "банк", "бант", "баня", "вал"});
    CandidatePageResult page = CandidatePage(words, Cp("Ба"), 1, 2);
    ASSERT_EQ(page.words.size(), 2u);
    EXPECT_EQ(Cp1251ToUtf8(page.words[0]), "Банк");
    EXPECT_EQ(Cp1251ToUtf8(page.words[1]), "Бант");
    EXPECT_EQ(page.next, 3u);
    page = CandidatePage(words, Cp("Ба"), 3, kNextPageSize);  // stops where the matches end
    ASSERT_EQ(page.words.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(page.words[0]), "Баня");
    EXPECT_EQ(page.next, 4u);
    EXPECT_TRUE(CandidatePage(words, Cp("Ба"), page.next, kNextPageSize).words.empty());
    page = CandidatePage(words, "", 4, kFirstPageSize);  // the last word alone
    EXPECT_EQ(page.words.size(), 1u);
    page = CandidatePage(words, "", 9, kFirstPageSize);  // beyond the end
    EXPECT_TRUE(page.words.empty());
    EXPECT_EQ(page.next, 9u);
}

// A page holds only words that begin like the fragment, however few: the words after them in the
// list would replace the typed fragment with an unrelated word; the next page is empty.
TEST(CandidatePage, OnlyWordsThatBeginLikeTheFragment) {
    const DictionaryWords words =
        Sorted({"Кащеев", "каюк", "каюсь", "кают", "подберёзовик", "подберёзовиков",
                "подберёзовиком", "подберём", "подберёт", "подберёшь"});
    WordRanking ranking;  // knows a word after the matches of "кащ", and one of "подбе"
    ranking.Learn(Cp("каюсь"));
    ranking.Learn(Cp("подберёшь"));
    const struct {
        const char* typed;
        const char* page;
    } table[] = {
        {"кащ", "Кащеев"},
        {"подберёзовико", "подберёзовиков подберёзовиком"},
        {"Подбе", "Подберёшь Подберёзовик Подберёзовиков Подберёзовиком Подберём Подберёт"},
    };
    for (const auto& c : table) {
        const std::string typed = Cp(c.typed);
        std::vector<std::size_t> ranked;
        const CandidatePageResult page =
            FirstCandidatePage(words, &ranking, typed, *FindFirstMatch(words, typed), ranked);
        std::string shown;
        for (const std::string& w : page.words) shown += (shown.empty() ? "" : " ") + w;
        EXPECT_EQ(Cp1251ToUtf8(shown), c.page);
        EXPECT_TRUE(CandidatePage(words, typed, page.next, kNextPageSize, ranked).words.empty())
            << c.typed;
    }
}

TEST(WordStartBefore, LastSpaceOrDigit) {
    EXPECT_EQ(WordStartBefore(Cp("год 2009был"), 11), 8u);
    EXPECT_EQ(WordStartBefore(Cp("год был"), 7), 4u);
    EXPECT_EQ(WordStartBefore(Cp("слово"), 5), 0u);
    EXPECT_EQ(WordStartBefore(Cp("а б"), 1), 0u);  // only characters before the caret count
}

}  // namespace
}  // namespace velaris
