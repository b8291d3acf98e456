/*
 * Tests the kept-words list, which holds one word per line, ignores case, and lives in a file in
 * the program folder written in CP1251 with CRLF line ends. KeepWord rereads the file before it
 * appends, so words written in the meantime survive. It skips words already held and words that
 * span lines, and it leaves the file unchanged when the write fails.
 */
#include "core/typing/kept_words.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

TEST(KeptWords, OneWordALineCaseIgnored) {
    // Blank lines are dropped, surrounding spaces trimmed and words lower-cased; GHBDTN then
    // equals ghbdtn and is not listed twice, and first-seen order is kept.
    const KeptWords list = KeptWords::FromLines(Cp("ghbdtn\r\n\r\n  Ызфсу \nGHBDTN\n"));
    EXPECT_EQ(list.Words(), (std::vector<std::string>{"ghbdtn", Cp("ызфсу")}));
    EXPECT_TRUE(list.Holds("GhBdTn"));
    EXPECT_TRUE(list.Holds(Cp("ЫЗФСУ")));
    EXPECT_FALSE(list.Holds("ghbdt"));
    // An empty list holds nothing, not even the empty word.
    EXPECT_FALSE(KeptWords().Holds(""));
}

TEST(KeptWords, KeepingAWordAddsItToTheFileAsItIsOnDisk) {
    testing::TempDir dir;
    EXPECT_TRUE(ReadKeptWords(dir.path()).Words().empty());  // no file

    KeepWord(dir.path(), "ghbdtn");
    // Another copy of the program keeps a word meanwhile; it stays.
    dir.Write(kKeptWordsFileUtf8, dir.Read(kKeptWordsFileUtf8) + Cp("ызфсу\r\n"));
    // KeepWord returns the list as it now stands, including the word another copy added.
    const KeptWords list = KeepWord(dir.path(), Cp("Ntcn"));
    // The new word is written in the case given, while lookups ignore case.
    EXPECT_EQ(dir.Read(kKeptWordsFileUtf8), Cp("ghbdtn\r\nызфсу\r\nNtcn\r\n"));
    EXPECT_TRUE(list.Holds("ntcn"));
    EXPECT_TRUE(ReadKeptWords(dir.path()).Holds(Cp("ЫЗФСУ")));

    KeepWord(dir.path(), "GHBDTN");  // held already
    // A word with a line break in it is not written, and neither is one already held in another
    // case.
    KeepWord(dir.path(), "two\nlines");
    EXPECT_EQ(dir.Read(kKeptWordsFileUtf8), Cp("ghbdtn\r\nызфсу\r\nNtcn\r\n"));
}

TEST(KeptWords, AFileSavedAsUtf8IsReadAndWrittenBackIn1251) {
    testing::TempDir dir;
    dir.Write(kKeptWordsFileUtf8, "ызфсу\n");
    KeepWord(dir.path(), "ghbdtn");
    // The UTF-8 content is rewritten as a whole in CP1251 with CRLF, not merely appended to.
    EXPECT_EQ(dir.Read(kKeptWordsFileUtf8), Cp("ызфсу\r\nghbdtn\r\n"));

    dir.Write(kKeptWordsFileUtf8, "ызфсу\nα\n");
    try {
        ReadKeptWords(dir.path());
        FAIL() << "a character 1251 lacks was taken";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("строка 2"), std::string::npos) << e.what();
    }
}

TEST(KeptWords, AFailedWriteLeavesTheFileWhole) {
    testing::TempDir dir;
    KeepWord(dir.path(), "ghbdtn");
    // A read-only file is refused, root included.
    std::filesystem::permissions(dir.path() / kKeptWordsFileUtf8,
                                 std::filesystem::perms::owner_read);
    EXPECT_THROW(KeepWord(dir.path(), "vbh"), FileError);
    // After the refused write the file still holds its single word unchanged.
    EXPECT_EQ(dir.Read(kKeptWordsFileUtf8), "ghbdtn\r\n");
}

}  // namespace
}  // namespace velaris
