/*
 * Checks the CP1251 conversions against the C library's iconv, checks the case pairs and the
 * letter test, and checks that UTF-8 the code page cannot hold is refused with a message naming
 * the input and the character.
 */
#include "core/text/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "core/text/errors.h"

namespace velaris {
namespace {

// The table must agree with the C library's converter for every assigned code of the page.
TEST(Cp1251, AgreesWithIconvForEveryByte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Starting at 1 leaves out NUL, and 0x98 is skipped because the page assigns it no character;
    // every other byte must convert both ways exactly as iconv does.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue;
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* inp = in;
        char* outp = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
        // The expected UTF-8 is whatever iconv wrote, measured by how much of the 8-byte buffer it
        // used.
        const std::string expected(out, sizeof out - outLeft);
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, in[0])), expected) << "byte " << b;
        EXPECT_EQ(Utf8ToCp1251(expected), std::string(1, in[0])) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp1251, LettersAndCasePairs) {
    const std::string upper = Cp("ABZЁАБЯЎІЇЄҐЂ");
    const std::string lower = Cp("abzёабяўіїєґђ");
    EXPECT_EQ(ToLower(upper), lower);
    EXPECT_EQ(ToUpper(lower), upper);
    EXPECT_EQ(ToUpper(Cp("1-№ «»")), Cp("1-№ «»"));
    // IsLetter accepts Latin and Russian letters, Ё and ё included.
    for (char c : Cp("AzЁёАя")) EXPECT_TRUE(IsLetter(c)) << int(c);
    // Other letters of the page are not letters for completion.
    for (char c : Cp("0-№ЎіЄ")) EXPECT_FALSE(IsLetter(c)) << int(c);
}

TEST(Cp1251, RejectsWhatThePageCannotHold) {
    EXPECT_THROW(Utf8ToCp1251("日本"), ConversionError);
    EXPECT_THROW(Utf8ToCp1251("\xD0"), ConversionError);      // cut sequence
    EXPECT_THROW(Utf8ToCp1251("\xFF\xFE"), ConversionError);  // not UTF-8
    try {
        // € is on the page, so conversion fails only at the emoji, reported as U+1F600 together
        // with the label passed as the second argument.
        Utf8ToCp1251("a€b😀", "имя файла");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("имя файла"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("U+1F600"), std::string::npos);
    }
}

}  // namespace
}  // namespace velaris
