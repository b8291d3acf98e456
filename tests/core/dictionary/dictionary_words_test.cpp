/*
 * Checks four things: how words are ordered, how word files load and save, which paths the loader
 * and saver refuse, and how a DictionaryWords list behaves in plain and sorted mode. Test words
 * are written as UTF-8 literals and passed through Cp before they reach the code under test.
 * Utf8Words converts the stored words back so results can be compared with those literals. Most
 * load checks run twice over the same bytes, once into a plain list and once into a list switched
 * to sorted mode before loading.
 */
#include "core/dictionary/dictionary_words.h"

#include <gtest/gtest.h>

#include "core/dictionary/word_file.h"
#include "core/text/collation.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

// Reads the list only through size() and operator[], so it shows the words in stored order and
// adds no sorting of its own.
std::vector<std::string> Utf8Words(const DictionaryWords& words) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i) out.push_back(Cp1251ToUtf8(words[i]));
    return out;
}

using Words = std::vector<std::string>;

// Only neighbouring pairs are checked, so the order must be transitive for the whole list to hold.
// Latin sorts before Cyrillic, case is ignored, and all Ё words come after all Е words ("ель" <
// "Ёж"). "ктото" < "кто-то" shows the hyphen sorting after letters.
TEST(Collation, OrdersAlphabeticallyIgnoringCaseWithYoAfterYe) {
    const Words ordered = {"apple", "Zebra", "а",   "Еж",    "ель",    "Ёж",
                           "ёлка",  "жук",   "кто", "ктото", "кто-то", "Я"};
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(CompareWords(Cp(ordered[i]), Cp(ordered[i + 1])), 0)
            << ordered[i] << " < " << ordered[i + 1];
    }
    // The two words differ only in case, so they are equal when case is ignored. CompareWords
    // still tells them apart, so two distinct words never compare as equal.
    EXPECT_EQ(CompareWordsIgnoringCase(Cp("Москва"), Cp("москва")), 0);
    EXPECT_NE(CompareWords(Cp("Москва"), Cp("москва")), 0);  // still a total order
}

struct WordFileCase {
    const char* name;
    std::string bytes;
    Words plain;   // loaded in plain mode
    Words sorted;  // loaded in sorted mode
};

class WordFileLoad : public ::testing::TestWithParam<WordFileCase> {};

// The file is written with a slash but loaded with a backslash path relative to the program
// folder, so the loader must accept that separator.
TEST_P(WordFileLoad, LoadsLinesAsWords) {
    testing::TempDir dir;
    dir.Write("словари/w.txt", GetParam().bytes);
    DictionaryWords plain;
    LoadWordFile(dir.path(), Cp("словари\\w.txt"), plain);
    EXPECT_EQ(Utf8Words(plain), GetParam().plain);
    DictionaryWords sorted;
    // The mode is set before loading, so the sorted expectations also show how sorted mode treats
    // duplicates while loading.
    sorted.SetMode(WordListMode::Sorted);
    LoadWordFile(dir.path(), Cp("словари\\w.txt"), sorted);
    EXPECT_EQ(Utf8Words(sorted), GetParam().sorted);
}

// Each of CR, LF and CRLF ends a word, and a final line without an ending still counts. A trailing
// ending adds no empty word, but an empty line between words does, and it sorts first. A NUL stops
// reading, so "ef" and "gh" are never seen. Spaces stay part of the word.
INSTANTIATE_TEST_SUITE_P(
    Files, WordFileLoad,
    ::testing::Values(
        WordFileCase{"Empty", "", {}, {}},
        WordFileCase{"CrLf", Cp("бант\r\nа\r\n"), {"бант", "а"}, {"а", "бант"}},
        WordFileCase{
            "MixedLineEnds", Cp("в\rб\nа\r\nг"), {"в", "б", "а", "г"}, {"а", "б", "в", "г"}},
        WordFileCase{"EmptyLineIsAWord", Cp("а\r\n\r\nб\r\n"), {"а", "", "б"}, {"", "а", "б"}},
        WordFileCase{
            "NulEndsTheText", std::string("ab\r\ncd\0ef\r\ngh", 14), {"ab", "cd"}, {"ab", "cd"}},
        WordFileCase{"SpacesBelongToTheWord", Cp(" да нет \r\n"), {" да нет "}, {" да нет "}},
        // Sorted loading keeps the first of the words equal but for case.
        WordFileCase{"DuplicatesInSortedMode",
                     Cp("Мама\r\nмама\r\nпапа\r\nМАМА\r\nпапа\r\n"),
                     {"Мама", "мама", "папа", "МАМА", "папа"},
                     {"Мама", "папа"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The length 6 keeps the embedded NUL. The flag follows only the latest AssignText, so text
// without a NUL clears it.
TEST(WordFile, NulIsRemembered) {
    DictionaryWords words;
    words.AssignText(std::string_view("a\r\nb\0c", 6));
    EXPECT_TRUE(words.EndedAtNul());
    words.AssignText(std::string_view("a\r\n"));
    EXPECT_FALSE(words.EndedAtNul());
}

const std::string kW = Cp("словари\\w.txt");

// No line-length limit applies. The three words are "a", the long line and the final "b", which
// has no line ending.
TEST(WordFile, MillionCharacterLineIsOneWord) {
    testing::TempDir dir;
    dir.Write("словари/w.txt", "a\r\n" + std::string(1'000'000, 'x') + "\r\nb");
    DictionaryWords words;
    LoadWordFile(dir.path(), kW, words);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].size(), 1'000'000u);
}

// Every word, including the last and the empty one, is followed by CRLF. Loading drops the final
// ending, so the list comes back unchanged. An empty list saves as an empty file.
TEST(WordFile, SaveWritesCrLfAfterEveryWordAndRoundTrips) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "словари");
    DictionaryWords words;
    EXPECT_TRUE(words.Add(Cp("ёж")));
    EXPECT_TRUE(words.Add(""));
    EXPECT_TRUE(words.Add(Cp("ёж")));  // plain mode keeps duplicates
    SaveWordFile(dir.path(), words, kW);
    EXPECT_EQ(dir.Read("словари/w.txt"), Cp("ёж\r\n\r\nёж\r\n"));
    DictionaryWords again;
    LoadWordFile(dir.path(), kW, again);
    EXPECT_EQ(Utf8Words(again), Utf8Words(words));
    DictionaryWords none;
    SaveWordFile(dir.path(), none, kW);
    EXPECT_EQ(dir.Read("словари/w.txt"), "");
}

// A failed load keeps the one word already in the list. Refused paths include absolute paths, ".."
// escapes, anything outside "словари", the catalogue file and the folder itself.
TEST(WordFile, ErrorsLeaveListAndFileAsTheyWere) {
    testing::TempDir dir;
    DictionaryWords words;
    words.Add("keep");
    EXPECT_THROW(LoadWordFile(dir.path(), "missing.txt", words), FileError);
    EXPECT_EQ(words.size(), 1u);
    // Paths outside the program folder are refused both ways.
    EXPECT_THROW(LoadWordFile(dir.path(), "..\\..\\etc\\passwd", words), FileError);
    EXPECT_THROW(SaveWordFile(dir.path(), words, "/tmp/x.txt"), FileError);
    EXPECT_THROW(SaveWordFile(dir.path(), words, "C:\\x.txt"), FileError);
    // Only inside the dictionaries' folder, and never over the catalogue or the settings.
    dir.Write("configP.ini", "settings\r\n");
    for (const char* outside : {"configP.ini", "словари\\config.ini", "словари", "звуки\\w.txt",
                                "словари\\..\\configP.ini"}) {
        EXPECT_THROW(SaveWordFile(dir.path(), words, Cp(outside)), FileError) << outside;
        EXPECT_THROW(LoadWordFile(dir.path(), Cp(outside), words), FileError) << outside;
    }
    // The settings file is unchanged, so none of the refused saves wrote to it.
    EXPECT_EQ(dir.Read("configP.ini"), "settings\r\n");
    // A failed write (here: the file size limit) leaves the old file whole, no temporary behind.
    dir.Write("словари/w.txt", "old\r\n");
    DictionaryWords big;
    // The 4096-byte word cannot fit under the 1024-byte limit. Exactly one entry left in the
    // folder shows that no temporary file stayed behind.
    big.Add(std::string(4096, 'x'));
    {
        testing::FileSizeLimit limit(1024);
        EXPECT_THROW(SaveWordFile(dir.path(), big, kW), FileError);
    }
    EXPECT_EQ(dir.Read("словари/w.txt"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "словари"), {}), 1);
}

// The save writes the link's target and leaves the link in place rather than replacing it with a
// plain file.
TEST(WordFile, SavingThroughALinkKeepsTheLink) {
    testing::TempDir dir;
    dir.Write("real/w.txt", "old\r\n");
    std::filesystem::create_directories(dir.path() / "словари");
    std::filesystem::create_symlink(dir.path() / "real/w.txt", dir.path() / "словари/w.txt");
    DictionaryWords words;
    words.Add("new");
    SaveWordFile(dir.path(), words, kW);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "словари/w.txt"));
    EXPECT_EQ(dir.Read("real/w.txt"), "new\r\n");
}

// SetMode sorts once but keeps the duplicate "а". After that, Add refuses a word that differs only
// in case ("БАНК"), yet accepts both "Еж" and "ёж". Replace(0) puts "я" first without sorting.
// Remove(1) then drops the second "а", leaving six words, and SortOnce moves "я" to the end.
TEST(DictionaryWords, SortedModeInsertsInPlaceAndRefusesDuplicates) {
    DictionaryWords words;
    for (const char* w : {"бант", "а", "вал"}) words.Add(Cp(w));
    words.Add(Cp("а"));
    words.SetMode(WordListMode::Sorted);  // sorts once; the duplicate it holds stays
    EXPECT_EQ(Utf8Words(words), (Words{"а", "а", "бант", "вал"}));
    EXPECT_TRUE(words.Add(Cp("банк")));
    EXPECT_FALSE(words.Add(Cp("БАНК")));
    EXPECT_TRUE(words.Add(Cp("ёж")));
    EXPECT_TRUE(words.Add(Cp("Еж")));
    EXPECT_EQ(Utf8Words(words), (Words{"а", "а", "банк", "бант", "вал", "Еж", "ёж"}));
    words.Replace(0, Cp("я"));  // a replace writes in place, without sorting
    EXPECT_EQ(Utf8Words(words)[0], "я");
    words.Remove(1);
    EXPECT_EQ(words.size(), 6u);
    words.SortOnce();
    EXPECT_EQ(Utf8Words(words).back(), "я");
}

}  // namespace
}  // namespace velaris
