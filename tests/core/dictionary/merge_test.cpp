// Saving over a file that another copy of the program changed since this copy read it: the other
// copy's words and dictionaries stay, this copy's own additions and removals are made on top.
// Here the other copy is played by writing the file directly between the read and the save.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/dictionary/dictionary_catalog.h"
#include "core/dictionary/word_file.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/shared_state.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;
const char kWords[] = "словари/w.txt";
const std::string kW = Cp("словари\\w.txt");

std::string Words(const DictionaryWords& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) text += Cp1251ToUtf8(words[i]) + "\r\n";
    return text;
}

struct WordCase {
    const char* name;
    const char* read;                 // the file when this copy loaded it (UTF-8)
    std::vector<std::string> edits;   // "+word" added, "-word" removed
    std::optional<std::string> disk;  // what the other copy left; nullopt: removed the file
    const char* saved;                // the file afterwards
    bool merged;
};

const WordCase kWordCases[] = {
    {"BothAdded",
     "кот\r\nсом\r\n",
     {"+ёж"},
     "кот\r\nпёс\r\nсом\r\n",
     "ёж\r\nкот\r\nпёс\r\nсом\r\n",
     true},
    {"TheOtherRemovedIAdded", "кот\r\nсом\r\n", {"+акула"}, "кот\r\n", "акула\r\nкот\r\n", true},
    {"IRemovedTheOtherAdded",
     "кот\r\nпёс\r\nсом\r\n",
     {"-пёс"},
     "ёж\r\nкот\r\nпёс\r\nсом\r\n",
     "ёж\r\nкот\r\nсом\r\n",
     true},
    {"IChangedTheLetterCase",
     "кот\r\nсом\r\n",
     {"-кот", "+Кот"},
     "кот\r\nсом\r\nюла\r\n",
     "Кот\r\nсом\r\nюла\r\n",
     true},
    {"BothAddedOneWord", "кот\r\n", {"+сом"}, "кот\r\nСом\r\n", "кот\r\nСом\r\n", true},
    {"AddedAndRemovedAgain", "кот\r\n", {"+сом", "-сом"}, "кот\r\nсом\r\n", "кот\r\nсом\r\n", true},
    // Rewritten with the bytes it held: nothing to merge, the list is written as it stands.
    {"SameBytesAgain", "кот\r\nкот\r\n", {"+ёж"}, "кот\r\nкот\r\n", "ёж\r\nкот\r\nкот\r\n", false},
    {"FileRemoved", "кот\r\nсом\r\n", {"-сом", "+ёж"}, std::nullopt, "ёж\r\nкот\r\n", false},
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

class WordFileMerge : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordFileMerge, KeepsTheOtherCopysWordsAndMakesThisCopysChanges) {
    const WordCase& c = GetParam();
    testing::TempDir dir;
    dir.Write(kWords, Cp(c.read));
    DictionaryWords words;  // as the main window keeps it: sorted, repeated lines kept
    LoadWordFile(dir.path(), kW, words);
    words.SetMode(WordListMode::Sorted);
    for (const std::string& edit : c.edits) {
        const std::string word = Cp(edit.substr(1));
        if (edit[0] == '+') {
            ASSERT_TRUE(words.Add(word)) << edit;
        } else {
            words.Remove(words.Find(word).value());
        }
    }
    fs::remove(dir.path() / kWords);  // the other copy's file is a new one, as a save makes it
    if (c.disk) dir.Write(kWords, Cp(*c.disk));

    EXPECT_EQ(SaveWordFile(dir.path(), words, kW), c.merged);
    EXPECT_EQ(Cp1251ToUtf8(dir.Read(kWords)), c.saved);
    // The list is what was written, and a later save has nothing of its own left to add.
    EXPECT_EQ(Words(words), c.saved);
    EXPECT_EQ(words.mode(), WordListMode::Sorted);
    EXPECT_TRUE(words.Changes().empty());
    dir.Write(kWords, Cp("кот\r\n"));
    SaveWordFile(dir.path(), words, kW);
    EXPECT_EQ(Cp1251ToUtf8(dir.Read(kWords)), "кот\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, WordFileMerge, ::testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read whole is never written over; the words wait in the list until it
// can be merged.
TEST(WordFileMerge, FileThatCannotBeMergedIsNotWritten) {
    testing::TempDir dir;
    dir.Write(kWords, "a\r\n");
    DictionaryWords words;
    LoadWordFile(dir.path(), kW, words);
    words.SetMode(WordListMode::Sorted);
    words.Add("c");
    const std::string cut = std::string("a\r\n\0b\r\n", 7);  // a NUL hides "b" from a reader
    dir.Write(kWords, cut);
    try {
        SaveWordFile(dir.path(), words, kW);
        ADD_FAILURE() << "saved";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("w.txt"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("нулевой байт"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.Read(kWords), cut);
    EXPECT_EQ(words.Changes().size(), 1u);

    dir.Write(kWords, "a\r\nb\r\n");
    EXPECT_TRUE(SaveWordFile(dir.path(), words, kW));
    EXPECT_EQ(dir.Read(kWords), "a\r\nb\r\nc\r\n");
}

// Catalogue lines "N|name|словари\name.txt|flag|" for names given as "a", "b*" (the default).
std::string Catalogue(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        const bool isDefault = name.back() == '*';
        if (isDefault) name.pop_back();
        if (name.front() == '#') {  // a line that is no entry
            text += name + "\r\n";
            continue;
        }
        text += std::to_string(i) + "|" + name + "|" + Cp("словари\\") + name + ".txt|" +
                (isDefault ? "1" : "0") + "|\r\n";
    }
    return text;
}

struct CatalogueCase {
    const char* name;
    std::vector<std::string> read;
    std::vector<std::string> added, removed;
    std::optional<std::string> chosen;  // this copy's default; nullopt: the one read
    std::vector<std::string> disk;      // what the other copy left
    std::vector<std::string> saved;
};

const CatalogueCase kCatalogueCases[] = {
    {"BothAdded", {"a*", "b"}, {"c"}, {}, std::nullopt, {"a*", "b", "d"}, {"a*", "b", "d", "c"}},
    {"TheOtherRemovedIAdded", {"a*", "b"}, {"c"}, {}, std::nullopt, {"a*"}, {"a*", "c"}},
    {"IRemovedTheOtherAdded",
     {"a*", "b", "c"},
     {},
     {"b"},
     std::nullopt,
     {"a*", "b", "c", "d"},
     {"a*", "c", "d"}},
    {"MyDefaultWins", {"a*", "b"}, {}, {}, "b", {"a", "b", "c*"}, {"a", "b*", "c"}},
    {"TheOthersDefaultStays", {"a*", "b"}, {"c"}, {}, std::nullopt, {"a", "b*"}, {"a", "b*", "c"}},
    {"MyDefaultWasRemoved", {"a*", "b"}, {}, {}, "b", {"a*"}, {"a*"}},
    {"LinesThatAreNoEntriesStay",
     {"a*"},
     {"b"},
     {},
     std::nullopt,
     {"a*", "#заметка"},
     {"a*", "b", "#заметка"}},
};

void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueMerge : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueMerge, KeepsTheOtherCopysEntriesAndMakesThisCopysChanges) {
    const CatalogueCase& c = GetParam();
    testing::TempDir dir;
    dir.Write("словари/config.ini", Catalogue(c.read));
    dir.Write("source.txt", "слово\r\n");
    DictionaryCatalog catalog;
    CatalogOrigin origin;
    ReadDictionaryCatalog(dir.path(), catalog, nullptr, &origin);
    int chosen = origin.defaultPosition;
    for (const std::string& name : c.added) {
        ASSERT_EQ(AddDictionary(dir.path(), catalog, dir.path() / "source.txt", name),
                  AddDictionaryOutcome::Added);
    }
    for (const std::string& name : c.removed) {
        for (std::size_t i = 0; i < catalog.size(); ++i) {
            if (catalog[i].Name == name) RemoveCatalogEntry(catalog, static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (c.chosen && catalog[i].Name == *c.chosen) chosen = static_cast<int>(i);
    }
    fs::remove(dir.path() / "словари/config.ini");
    dir.Write("словари/config.ini", Catalogue(c.disk));

    const int position = WriteDictionaryCatalog(dir.path(), catalog, chosen, origin);
    EXPECT_EQ(dir.Read("словари/config.ini"), Catalogue(c.saved));
    // In memory: what was written, numbered by position, the default where the file has it.
    DictionaryCatalog expected;
    ReadDictionaryCatalog(dir.path(), expected);
    EXPECT_EQ(catalog, expected);
    EXPECT_EQ(position, origin.defaultPosition);
    EXPECT_TRUE(position < 0 || catalog[static_cast<std::size_t>(position)].DefaultFlag == "1");
    EXPECT_FALSE(CatalogChanged(catalog, position, origin));
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueMerge, ::testing::ValuesIn(kCatalogueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A close writes only what this copy changed: a copy that changed nothing leaves the catalogue
// as another copy wrote it, byte for byte; one that chose another dictionary keeps the other
// copy's entries and makes its own choice the default.
TEST(SaveDictionariesOnClose, WritesTheCatalogueOnlyWhenThisCopyChangedIt) {
    for (const bool switched : {false, true}) {
        testing::TempDir dir;
        dir.Write("словари/config.ini", Catalogue({"a*", "b"}));
        SharedState state;
        state.ProgramDir = dir.path();
        ReadDictionaryCatalog(dir.path(), state.DictionaryCatalog, nullptr, &state.CatalogAsRead);
        state.ActiveDictionaryId = switched ? 1 : 0;
        dir.Write("словари/config.ini", Catalogue({"c", "a*", "b"}));
        const fs::file_time_type written = fs::last_write_time(dir.path() / "словари/config.ini");

        SaveDictionariesOnClose(state);
        if (switched) {
            EXPECT_EQ(dir.Read("словари/config.ini"), Catalogue({"c", "a", "b*"}));
        } else {
            EXPECT_EQ(dir.Read("словари/config.ini"), Catalogue({"c", "a*", "b"}));
            EXPECT_EQ(fs::last_write_time(dir.path() / "словари/config.ini"), written);
        }
    }
}

}  // namespace
}  // namespace velaris
