/*
 * Tests the spell checking that underlines words in CP1251 text and offers corrections.
 * FakeSpeller is an in-memory dictionary compared in lower case. The Underlines cases give
 * MisspeltWords a Russian dictionary, an optional English one, a word-list check and the accepted
 * words, and compare the underlined words after turning them back into UTF-8. Other tests check
 * that SpellingVerdicts asks once per distinct word, that suggestions put close list words first,
 * and that HunspellSpeller works with installed dictionaries and refuses missing, damaged or
 * unsupported ones.
 */
#include "core/spelling/spelling.h"

#include <gtest/gtest.h>

#include <set>

#include "core/spelling/hunspell_speller.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

// A dictionary of the words given, letter case ignored.
class FakeSpeller : public Speller {
  public:
    // Words are stored lower-cased in CP1251 and Knows lower-cases the query the same way, so any
    // letter case matches.
    explicit FakeSpeller(std::initializer_list<const char*> words) {
        for (const char* w : words) words_.insert(ToLower(Cp(w)));
    }
    bool Knows(std::string_view word) const override { return words_.count(ToLower(word)) > 0; }
    // Suggest offers the same single word whatever is asked, so the suggestion test can tell the
    // dictionary's share from the list's.
    std::vector<std::string> Suggest(std::string_view) const override { return {Cp("привет")}; }

  private:
    std::set<std::string> words_;
};

struct UnderlineCase {
    const char* name;
    const char* text;  // UTF-8; the caret is at "|" when there is one
    bool english;      // an English dictionary is installed
    // The underlined words in text order, in UTF-8.
    std::vector<const char*> underlined;
};

class Underlines : public ::testing::TestWithParam<UnderlineCase> {};

TEST_P(Underlines, OnlyUnknownEndedWordsOfProse) {
    const UnderlineCase& c = GetParam();
    // The parts кто and то let hyphenated words be judged part by part, and файл and мир are the
    // words beside the digits.
    const FakeSpeller russian{"привет", "мир", "кто", "то", "и", "вот", "почта", "файл"};
    const FakeSpeller english{"hello", "world", "don't"};
    const KeptWords accepted = KeptWords::FromLines(Cp("Велариса\r\n"));
    // The fields are the Russian speller, the English one or null when absent, a word-list check
    // that here accepts only ксерокопия in any case, and the accepted words.
    const SpellingSources sources{&russian, c.english ? &english : nullptr,
                                  [](std::string_view w) { return ToLower(w) == Cp("ксерокопия"); },
                                  &accepted};
    std::string text = Cp(c.text);
    std::optional<std::size_t> caret;
    // The bar is removed and its offset kept as the caret, so the text checked is the case without
    // the marker; with no bar the caret stays empty.
    if (const std::size_t at = text.find('|'); at != std::string::npos) {
        caret = at;
        text.erase(at, 1);
    }
    std::vector<std::string> found;
    for (const WordRange& w : MisspeltWords(text, caret, sources)) {
        // WordRange offsets count bytes of the CP1251 text, one byte per letter, so substr takes
        // the word directly.
        found.push_back(Cp1251ToUtf8(text.substr(w.begin, w.length)));
    }
    EXPECT_EQ(found, std::vector<std::string>(c.underlined.begin(), c.underlined.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Spelling, Underlines,
    ::testing::Values(
        UnderlineCase{"Typo", "Привет, превет мир!", false, {"превет"}},
        UnderlineCase{"KnownWordsAnyCaseAndSigns", "«Привет» (МИР) — вот…", false, {}},
        UnderlineCase{"WordOfTheActiveListOnly", "Ксерокопия и ксерокопиа", false, {"ксерокопиа"}},
        UnderlineCase{"AcceptedWord", "велариса и веларис", false, {"веларис"}},
        UnderlineCase{"WordsWithDigits", "файл2 и 3мир и мир-2", false, {}},
        UnderlineCase{
            "Addresses", "ывап@почта.рф http://ывап.рф/ыва example.com C:\\пвап\\фыв", false, {}},
        UnderlineCase{"OneLetterWordsAreLeftAlone", "ж и ы", false, {}},
        UnderlineCase{"HyphenatedWordByItsParts", "кто-то и кто-тт", false, {"кто-тт"}},
        UnderlineCase{"WordBeingTypedAtItsEnd", "превет мри|", false, {"превет"}},
        UnderlineCase{"WordBeingTypedInside", "пре|вет мри", false, {"мри"}},
        UnderlineCase{"WordEndedBySpace", "мри |", false, {"мри"}},
        UnderlineCase{"LatinWithoutEnglishDictionary", "helo wrld", false, {}},
        UnderlineCase{"LatinWithEnglishDictionary", "Hello wrld don’t", true, {"wrld"}},
        UnderlineCase{"BothAlphabetsInAWord", "пpивет", true, {"пpивет"}}),
    [](const ::testing::TestParamInfo<UnderlineCase>& info) {
        return std::string(info.param.name);
    });

TEST(Spelling, VerdictsAskTheDictionaryOncePerWord) {
    struct Counting : FakeSpeller {
        using FakeSpeller::FakeSpeller;
        // Counts every call to the dictionary, so the test can see that repeated words are not
        // asked again.
        bool Knows(std::string_view w) const override {
            ++asked;
            return FakeSpeller::Knows(w);
        }
        mutable int asked = 0;
    } russian{"мир"};
    SpellingVerdicts verdicts;
    const SpellingSources sources{&russian, nullptr, {}, nullptr};
    // In мир мри мир мри only the two мри are underlined, at byte offsets 4 and 12, each 3 bytes
    // long.
    EXPECT_EQ(verdicts.MisspeltWords(Cp("мир мри мир мри"), sources),
              (std::vector<WordRange>{{4, 3}, {12, 3}}));
    // Two distinct words give two questions; the repeats are answered from the stored verdicts.
    EXPECT_EQ(russian.asked, 2);
}

TEST(Spelling, SuggestionsCloseWordsOfTheListFirstInTheWordsCase) {
    DictionaryWords list;
    list.SetMode(WordListMode::Sorted);
    for (const char* w : {"привод", "привете", "прибор", "превью", "пирог", "ответ"}) {
        list.Add(Cp(w));
    }
    const FakeSpeller russian{"привет"};
    const SpellingSources sources{&russian, nullptr, {}, nullptr};
    std::vector<std::string> offered;
    // For Превет, превью and привете are two edits away and kept, while привод needs three and is
    // dropped; the fake dictionary's привет follows, and every offer takes the word's capital
    // first letter.
    for (const std::string& s : SpellingSuggestions(Cp("Превет"), sources, &list, nullptr)) {
        offered.push_back(Cp1251ToUtf8(s));
    }
    // Within two edits, nearest first; then the dictionary's.
    EXPECT_EQ(offered, (std::vector<std::string>{"Превью", "Привете", "Привет"}));
    // EditDistance takes a limit as its third argument; one changed letter counts 1.
    EXPECT_EQ(EditDistance(Cp("малоко"), Cp("молоко"), 2), 1u);
    // Two neighbouring letters swapped count as a single edit.
    EXPECT_EQ(EditDistance("ab", "ba", 2), 1u);
    // The full distance here is 5, but past the limit of 2 the result stops at 3, one more than
    // the limit.
    EXPECT_EQ(EditDistance("abcdef", "a", 2), 3u);
}

// Debian's dictionaries, as the program finds them (the Makefile installs them).
TEST(HunspellSpeller, RussianDictionaryKnowsWordsAndCorrectsTypos) {
    // Opens the Russian dictionary from the program's spelling folder; a null result means it is
    // not installed.
    const std::unique_ptr<HunspellSpeller> russian =
        HunspellSpeller::Open(kSpellingFolder, kRussianSpelling);
    ASSERT_NE(russian, nullptr) << "hunspell-ru is not installed";
    EXPECT_TRUE(russian->Knows(Cp("молоко")));
    EXPECT_TRUE(russian->Knows(Cp("Привет")));
    EXPECT_TRUE(russian->Knows(Cp("ёлка")));
    EXPECT_FALSE(russian->Knows(Cp("малоко")));
    // Each typo's suggestions must include the right word somewhere, not necessarily first.
    for (const auto& [typo, right] : {std::pair{"превет", "привет"}, {"малоко", "молоко"}}) {
        const std::vector<std::string> offered = russian->Suggest(Cp(typo));
        EXPECT_NE(std::find(offered.begin(), offered.end(), Cp(right)), offered.end()) << right;
    }
    const SpellingSources sources{russian.get(), nullptr, {}, nullptr};
    // малоко starts at byte 18 of the single-byte text and is 6 long; the punctuation and the
    // other words pass.
    EXPECT_EQ(MisspeltWords(Cp("Мама мыла раму, а малоко убежало."), std::nullopt, sources),
              (std::vector<WordRange>{{18, 6}}));
}

TEST(HunspellSpeller, MissingAndDamagedDictionaries) {
    testing::TempDir dir;
    // An empty folder gives null rather than an exception, and Installed agrees.
    EXPECT_EQ(HunspellSpeller::Open(dir.path(), "ru_RU"), nullptr);
    EXPECT_FALSE(HunspellSpeller::Installed(dir.path(), "ru_RU"));
    dir.Write("ru_RU.aff", "SET UTF-8\n");
    dir.Write("ru_RU.dic", "\x01\x02 garbage\n");
    // With both files present but the word file unreadable, Open throws a FileError that names the
    // .dic file.
    try {
        HunspellSpeller::Open(dir.path(), "ru_RU");
        FAIL() << "a damaged dictionary was taken";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("ru_RU.dic"), std::string::npos) << e.what();
    }
    // An encoding the program does not take, set in the .aff file, is refused with a FileError as
    // well.
    dir.Write("ru_RU.aff", "SET ISO8859-7\n");
    EXPECT_THROW(HunspellSpeller::Open(dir.path(), "ru_RU"), FileError);
    // A KOI8-R dictionary is asked in its own encoding.
    dir.Write("ru_RU.aff", "SET KOI8-R\n");
    dir.Write("ru_RU.dic", "1\n\xD0\xD2\xC9\xD7\xC5\xD4\n");  // привет in KOI8-R
    // Queries go in as CP1251 and are looked up in the dictionary's KOI8-R; suggestions come back
    // in CP1251.
    const std::unique_ptr<HunspellSpeller> koi = HunspellSpeller::Open(dir.path(), "ru_RU");
    EXPECT_TRUE(koi->Knows(Cp("привет")));
    EXPECT_FALSE(koi->Knows(Cp("превет")));
    const std::vector<std::string> offered = koi->Suggest(Cp("превет"));
    EXPECT_EQ(offered, std::vector<std::string>{Cp("привет")});
}

}  // namespace
}  // namespace velaris
