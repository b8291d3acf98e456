/*
 * Exercises the dictionary catalogue kept as "словари/config.ini" under a program folder. It
 * covers the bar-separated lines ending in CR LF and how reading treats damaged lines: each is
 * either skipped and reported, or the whole file is set aside under a numbered .bad name. Further
 * tests cover removal with renumbering, the active index after a removal, adding a dictionary by
 * copying or converting a word file, and the order in which closing saves the word file and the
 * catalogue. Each test works in a fresh testing::TempDir.
 */
#include "core/dictionary/dictionary_catalog.h"

#include <gtest/gtest.h>

#include "core/dictionary/word_file.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/shared_state.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

const char kCatalog[] = "словари/config.ini";

DictionaryEntry Entry(int number, const char* name, const char* flag) {
    // Paths are stored relative to the program folder with a backslash, as the written file shows.
    return {number, Cp(name), Cp(std::string("словари\\") + name + ".txt"), flag};
}

TEST(Catalogue, WritesAndReadsTheDocumentedForm) {
    testing::TempDir dir;
    std::filesystem::create_directory(dir.path() / "словари");
    const DictionaryCatalog catalog = {Entry(0, "№ 1", "0"), Entry(1, "№ 2", "0")};
    // The last argument is the position of the active entry: its line gets flag 1 and each other
    // line gets 0, whatever flag the entry held.
    WriteDictionaryCatalog(dir.path(), catalog, 1);
    EXPECT_EQ(dir.Read(kCatalog), Cp("0|№ 1|словари\\№ 1.txt|0|\r\n1|№ 2|словари\\№ 2.txt|1|\r\n"));
    DictionaryCatalog read;
    EXPECT_EQ(ReadDictionaryCatalog(dir.path(), read), 2);
    EXPECT_EQ(read, (DictionaryCatalog{Entry(0, "№ 1", "0"), Entry(1, "№ 2", "1")}));
    // Positions outside 0 and 1 mark no entry, so no line ends in a 1 flag.
    for (int position : {-1, 2, 7}) {
        WriteDictionaryCatalog(dir.path(), catalog, position);
        EXPECT_EQ(dir.Read(kCatalog).find("1|\r\n"), std::string::npos) << position;
    }
}

TEST(Catalogue, WriteWithoutFolderIsAnError) {
    testing::TempDir dir;
    // No "словари" folder was made, and writing does not create it.
    EXPECT_THROW(WriteDictionaryCatalog(dir.path(), {Entry(0, "a", "0")}, 0), FileError);
}

struct CatalogueCase {
    const char* name;
    std::string file;
    std::vector<std::string> names;  // UTF-8 names read; empty when nothing is read
    bool setAside;
    bool linesReported = false;  // lines not read are named to the user
};

class ReadCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(ReadCatalogue, Entries) {
    testing::TempDir dir;
    dir.Write(kCatalog, GetParam().file);
    DictionaryCatalog catalog = {Entry(0, "old", "1")};
    std::string problem;
    const int count = ReadDictionaryCatalog(dir.path(), catalog, &problem);
    // Numbers are replaced by positions: the NumbersFollowPositions case reads 5 and -3 as 0 and
    // 1.
    ASSERT_EQ(count, static_cast<int>(GetParam().names.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(catalog[i].Number, i);
        EXPECT_EQ(Cp1251ToUtf8(catalog[i].Name), GetParam().names[i]);
    }
    EXPECT_EQ(dir.Exists("словари/config.ini.bad"), GetParam().setAside);
    EXPECT_EQ(dir.Exists(kCatalog), !GetParam().setAside);
    // A problem text is expected exactly when the file was set aside or lines were reported.
    EXPECT_EQ(problem.empty(), !GetParam().setAside && !GetParam().linesReported) << problem;
}

// A line with the wrong count of fields is skipped and reported while the rest is read. A line
// whose number is not a plain integer sets the whole file aside, as LetterForNumber shows, where a
// good first line is lost too.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadCatalogue,
    ::testing::Values(
        CatalogueCase{"Empty", "", {}, false},
        CatalogueCase{"LfAndNoFinalLineEnd", "0|a|a.txt|0|\n1|b|b.txt|1|", {"a", "b"}, false},
        CatalogueCase{
            "EmptyLinesSkipped", "\r\n0|a|a.txt|0|\r\n\n1|b|b.txt|0|\r\n", {"a", "b"}, false},
        CatalogueCase{"ShortLineReported",
                      "0|a|a.txt|0|\r\nx|y\r\n1|b|b.txt|0|\r\n",
                      {"a", "b"},
                      false,
                      true},
        CatalogueCase{"TextAfterFourthBarReported", "0|a|a.txt|1|extra|\r\n", {}, false, true},
        CatalogueCase{
            "NumbersFollowPositions", "5|a|a.txt|0|\r\n-3|b|b.txt|0|\r\n", {"a", "b"}, false},
        CatalogueCase{
            "BarInNameReported", "0|a|b|c.txt|0|\r\n1|d|d.txt|0|\r\n", {"d"}, false, true},
        CatalogueCase{"LetterForNumber", "0|a|a.txt|0|\r\nX|b|b.txt|0|\r\n", {}, true},
        CatalogueCase{"JunkNumber", "12a|a|a.txt|0|\r\n", {}, true},
        CatalogueCase{"HugeNumber", "99999999999|a|a.txt|0|\r\n", {}, true},
        CatalogueCase{"EmptyNumber", "|a|a.txt|0|\r\n", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Catalogue, FlagKeepsFirstCharacterAndLongTextsAreCut) {
    testing::TempDir dir;
    // The flag field "10" keeps only "1", and the 300-character name is cut to
    // kCatalogTextCapacity.
    dir.Write(kCatalog, "0|" + std::string(300, 'n') + "|f|10|\r\n");
    DictionaryCatalog catalog;
    ASSERT_EQ(ReadDictionaryCatalog(dir.path(), catalog), 1);
    EXPECT_EQ(catalog[0].Name.size(), kCatalogTextCapacity);
    EXPECT_EQ(catalog[0].DefaultFlag, "1");
}

// Lines that could not be read are the user's: written back after the entries, as they were,
// whatever the program did with the entries.
TEST(Catalogue, LinesNotReadStayInTheFile) {
    testing::TempDir dir;
    const std::string barInName = Cp("0|Рус|ский|словари\\Русский.txt|1|");
    // The bar inside the name gives five fields, so this line is not read.
    dir.Write(kCatalog,
              barInName + "\r\n" + Cp("1|Общий|словари\\Общий.txt|0|\r\nпросто текст\r\n"));
    DictionaryCatalog catalog;
    std::string problem;
    ASSERT_EQ(ReadDictionaryCatalog(dir.path(), catalog, &problem), 1);
    // Each unread line is reported by its line number counted from 1, followed by its text.
    EXPECT_NE(problem.find("1: 0|Рус|ский|словари\\Русский.txt|1|"), std::string::npos) << problem;
    EXPECT_NE(problem.find("3: просто текст"), std::string::npos) << problem;
    catalog.push_back(Entry(1, "Новый", ""));
    // The entries come first, renumbered from 0, then the unread lines in their old order; "Новый"
    // had an empty flag and is written with 1 because it sits at position 1.
    WriteDictionaryCatalog(dir.path(), catalog, 1);
    EXPECT_EQ(dir.Read(kCatalog),
              Cp("0|Общий|словари\\Общий.txt|0|\r\n1|Новый|словари\\Новый.txt|1|\r\n") + barInName +
                  "\r\n" + Cp("просто текст\r\n"));
}

// Each broken catalogue is set aside under a name of its own: earlier copies are never replaced.
TEST(Catalogue, SetAsideCopiesAreNumbered) {
    testing::TempDir dir;
    const std::vector<std::string> copies = {"X|a|a.txt|0|", "Y|b|b.txt|0|", "Z|c|c.txt|0|"};
    for (const std::string& text : copies) {
        dir.Write(kCatalog, text);
        DictionaryCatalog catalog;
        EXPECT_EQ(ReadDictionaryCatalog(dir.path(), catalog), 0);
    }
    // The first copy takes the plain .bad name, later ones .bad.1 and .bad.2.
    EXPECT_EQ(dir.Read("словари/config.ini.bad"), copies[0]);
    EXPECT_EQ(dir.Read("словари/config.ini.bad.1"), copies[1]);
    EXPECT_EQ(dir.Read("словари/config.ini.bad.2"), copies[2]);
    EXPECT_FALSE(dir.Exists(kCatalog));
}

TEST(Catalogue, MissingFileReadsAsEmpty) {
    testing::TempDir dir;
    DictionaryCatalog catalog = {Entry(0, "old", "1")};
    std::string problem;
    EXPECT_EQ(ReadDictionaryCatalog(dir.path(), catalog, &problem), 0);
    // A missing file empties the catalogue passed in and reports nothing.
    EXPECT_TRUE(catalog.empty());
    EXPECT_TRUE(problem.empty());
}

TEST(Catalogue, RemoveRenumbers) {
    DictionaryCatalog catalog = {Entry(0, "a", "0"), Entry(1, "b", "0"), Entry(2, "c", "1")};
    EXPECT_EQ(RemoveCatalogEntry(catalog, 7), 3);  // names no entry: nothing changes
    EXPECT_EQ(RemoveCatalogEntry(catalog, 1), 2);
    // Removing number 1 moves "c" down and renumbers it from 2 to 1; the return value is the new
    // size.
    EXPECT_EQ(catalog[1], Entry(1, "c", "1"));
    EXPECT_EQ(RemoveCatalogEntry(catalog, 0), 1);
    EXPECT_EQ(RemoveCatalogEntry(catalog, 0), 0);
    EXPECT_TRUE(catalog.empty());
}

// A UTF-8 word list (with or without a byte-order mark) becomes a 1251 word file with CR LF;
// a line that 1251 cannot hold is left out and counted.
TEST(AddDictionary, Utf8SourcesAreConverted) {
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        testing::TempDir dir;
        dir.Write("source/слова.txt", mark + "кот\nкотёл\n日本\nÉcole\nмышь");
        DictionaryCatalog catalog;
        ConvertedWords converted;
        EXPECT_EQ(
            AddDictionary(dir.path(), catalog, dir.path() / "source/слова.txt", "utf", &converted),
            AddDictionaryOutcome::Added);
        EXPECT_TRUE(converted.converted);
        // Of the five lines, the two with characters outside 1251 are left out; the final line,
        // which has no line end, still gets CR LF.
        EXPECT_EQ(converted.words, 3u);
        EXPECT_EQ(converted.leftOut, 2u);
        EXPECT_EQ(dir.Read("словари/utf.txt"), Cp("кот\r\nкотёл\r\nмышь\r\n"));
    }
}

TEST(Catalogue, ActiveDictionaryAfterARemoval) {
    // Read as (active, removed), the cases give these results: removing the active entry leaves
    // none active, removing one before it shifts 2 to 1, removing one after it leaves 2, and no
    // active entry stays -1.
    EXPECT_EQ(ActiveAfterRemoval(2, 2), -1);
    EXPECT_EQ(ActiveAfterRemoval(2, 0), 1);
    EXPECT_EQ(ActiveAfterRemoval(2, 3), 2);
    EXPECT_EQ(ActiveAfterRemoval(-1, 0), -1);
}

TEST(AddDictionary, CopiesWithDateAndRefusesRepeatsAndBadNames) {
    testing::TempDir dir;
    dir.Write("source/words.txt", "a\r\n");
    const auto source = dir.path() / "source/words.txt";
    // The source is dated 48 hours back so the test can check that the copy keeps the source's
    // modification time.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(source, past);

    DictionaryCatalog catalog;
    EXPECT_EQ(AddDictionary(dir.path(), catalog, source, Cp("№ 1")), AddDictionaryOutcome::Added);
    ASSERT_EQ(catalog.size(), 1u);
    // A new entry's number is its position and its flag is empty.
    EXPECT_EQ(catalog[0], (DictionaryEntry{0, Cp("№ 1"), Cp("словари\\№ 1.txt"), ""}));
    EXPECT_EQ(dir.Read("словари/№ 1.txt"), "a\r\n");
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "словари/№ 1.txt"), past);

    // The same name a second time is refused and adds no entry.
    EXPECT_EQ(AddDictionary(dir.path(), catalog, source, Cp("№ 1")),
              AddDictionaryOutcome::AlreadyPresent);
    // A word file of that name already in the folder is kept, not overwritten.
    dir.Write("словари/Б.txt", "mine\r\n");
    EXPECT_EQ(AddDictionary(dir.path(), catalog, source, Cp("Б")), AddDictionaryOutcome::Added);
    EXPECT_EQ(dir.Read("словари/Б.txt"), "mine\r\n");
    // Letter case makes a different name.
    EXPECT_EQ(AddDictionary(dir.path(), catalog, source, Cp("б")), AddDictionaryOutcome::Added);
    EXPECT_EQ(catalog.size(), 3u);
    EXPECT_EQ(catalog[2].Number, 2);

    // Empty or blank names, names with a bar, a slash, a backslash, a tab or a line end, and the
    // dot names are all refused.
    for (const char* bad : {"", "  ", "a|b", "a/b", "a\\b", ".", "..", "a\tb", "a\nb"}) {
        EXPECT_EQ(AddDictionary(dir.path(), catalog, source, bad),
                  AddDictionaryOutcome::InvalidName)
            << bad;
    }
    // A missing source throws, leaving the catalogue at three entries and copying nothing.
    EXPECT_THROW(AddDictionary(dir.path(), catalog, dir.path() / "missing.txt", "new"), FileError);
    EXPECT_EQ(catalog.size(), 3u);
    EXPECT_FALSE(dir.Exists("словари/new.txt"));
}

TEST(SaveDictionariesOnClose, WordFileBeforeCatalogue) {
    testing::TempDir dir;
    dir.Write("словари/a.txt", "old\r\n");
    SharedState state;
    state.ProgramDir = dir.path();
    state.DictionaryCatalog = {Entry(0, "a", "0"), Entry(1, "b", "1")};
    state.ActiveDictionaryId = 0;
    state.ActiveDictionaryFile = Cp("словари\\a.txt");
    state.WordList.emplace();
    state.WordList->Add("new");
    state.UnsavedWordCount = 1;

    // With the word file's write failing, the catalogue must not have been written yet.
    {
        testing::FileSizeLimit limit(2);
        EXPECT_THROW(SaveDictionariesOnClose(state), FileError);
    }
    EXPECT_FALSE(dir.Exists(kCatalog));

    SaveDictionariesOnClose(state);
    EXPECT_EQ(dir.Read("словари/a.txt"), "new\r\n");
    // The flags written follow ActiveDictionaryId, not the stored ones: "a" held 0 and is written
    // 1, while "b" held 1 and is written 0.
    EXPECT_EQ(dir.Read(kCatalog),
              "0|a|" + Cp("словари\\a.txt") + "|1|\r\n1|b|" + Cp("словари\\b.txt") + "|0|\r\n");
    EXPECT_EQ(state.UnsavedWordCount, 0);

    // Nothing unsaved and an empty catalogue: nothing is written.
    std::filesystem::remove_all(dir.path() / "словари");
    state.DictionaryCatalog.clear();
    SaveDictionariesOnClose(state);
    // With nothing to save, the folder is not created again.
    EXPECT_FALSE(dir.Exists("словари"));
}

}  // namespace
}  // namespace velaris
