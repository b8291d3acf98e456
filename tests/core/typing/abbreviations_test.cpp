/*
 * Tests the abbreviation list that decides whether a line ends with a known abbreviation standing
 * as a word of its own. It covers the built-in list, a list read from a file in the program folder
 * in UTF-8 or CP1251, with or without a byte-order mark, and the file the build ships.
 */
#include "core/typing/abbreviations.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

TEST(Abbreviations, EndALineAsAWordOfTheirOwn) {
    const Abbreviations list;  // the built-in one
    const struct {
        const char* line;
        bool abbreviation;
    } cases[] = {
        {"т.", true},     {"да т.", true},  {"т. е.", true},   {"Т. Е.", true},
        {"т.е.", true},   {"т.  е.", true}, {"и т. д.", true}, {"100 руб.", true},
        {"2024г.", true}, {"(см.", true},   {"вв.", true},     {"проф.", true},
        {"свет.", false}, {"е.", false},    {"рубль.", false}, {"руб!", false},
        {"т. е", false},  {"", false},      {".", false},      {"т .", false},
    };
    // An abbreviation counts after a space, a digit or an opening bracket, as in 100 руб., 2024г.
    // and (см., but not at the end of a longer word like свет., without its dot, or with a space
    // before the dot as in т .
    for (const auto& c : cases) EXPECT_EQ(list.EndsLine(Cp(c.line)), c.abbreviation) << c.line;
}

TEST(Abbreviations, TheProgramFoldersFileReplacesTheBuiltInList) {
    testing::TempDir dir;
    // With no file present, the list read equals the built-in one.
    EXPECT_EQ(ReadAbbreviations(dir.path()).Forms(), Abbreviations().Forms());  // no file
    // The same two entries as plain UTF-8, as CP1251 with CRLF line ends, and as UTF-8 with a
    // byte-order mark.
    for (const std::string& bytes : {std::string("кв.\nи пр.\n\n"), Cp("кв.\r\nи пр.\r\n"),
                                     std::string("\xEF\xBB\xBF"
                                                 "кв.\nи пр.\n")}) {
        dir.Write(kAbbreviationsFileUtf8, bytes);
        const Abbreviations list = ReadAbbreviations(dir.path());
        EXPECT_TRUE(list.EndsLine(Cp("ул. кв.")));
        EXPECT_TRUE(list.EndsLine(Cp("и пр.")));
        // The file replaces the built-in list rather than adding to it, so руб. is no longer
        // known.
        EXPECT_FALSE(list.EndsLine(Cp("100 руб.")));
    }
    dir.Write(kAbbreviationsFileUtf8, "кв.\nα.\n");
    try {
        ReadAbbreviations(dir.path());
        FAIL() << "a character 1251 lacks was taken";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find(kAbbreviationsFileUtf8), std::string::npos);
        // The error names the file and the line that holds the character CP1251 lacks, counted
        // from 1.
        EXPECT_NE(std::string(e.what()).find("строка 2"), std::string::npos) << e.what();
    }
}

// The file the build puts into the program folder holds the built-in list.
TEST(Abbreviations, ShippedFileIsTheBuiltInList) {
    // Reads the list from the VELARIS_DATA folder and compares it with the built-in forms.
    const Abbreviations shipped = ReadAbbreviations(std::filesystem::path(VELARIS_DATA));
    EXPECT_EQ(shipped.Forms(), Abbreviations().Forms());
}

}  // namespace
}  // namespace velaris
