/*
 * Tests TextToFont, which parses a bar-separated "face|color|charset|size|style|" string into a
 * FontDescription, and FontToText, which writes one back. A field that is missing keeps its
 * default, fields after the fifth are ignored, and a field that is present but not a number throws
 * ConversionError.
 */
#include "core/settings/font_text.h"

#include <gtest/gtest.h>

#include "core/text/errors.h"

namespace velaris {
namespace {

TEST(FontText, DefaultTextAndRoundTrip) {
    const FontDescription font = TextToFont("MS Sans Serif|4468738|1|12|0|");
    EXPECT_EQ(font.face, "MS Sans Serif");
    // Worked: 68·65536 + 48·256 + 2 = 4468738, the decimal in the text.
    EXPECT_EQ(font.color, 0x443002);  // red 2, green 48, blue 68
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(FontToText(font), "MS Sans Serif|4468738|1|12|0|");
    // Style 3 is read as bit flags; a colour of -1 is kept as it is.
    EXPECT_EQ(TextToFont("A|-1|204|9|3|").style, kBold | kItalic);
    EXPECT_EQ(TextToFont("A|-1|204|9|3|").color, -1);
}

TEST(FontText, MissingFieldsKeepDefaultsAndExtraIsIgnored) {
    const FontDescription defaults;
    const FontDescription three = TextToFont("Arial|255|0|");
    EXPECT_EQ(three.face, "Arial");
    EXPECT_EQ(three.color, 255);
    EXPECT_EQ(three.charset, 0);
    EXPECT_EQ(three.size, defaults.size);
    EXPECT_EQ(three.style, defaults.style);
    EXPECT_EQ(TextToFont("Arial"), defaults);  // no bar: no field
    // The sixth and later fields are skipped; the size 8 still comes through.
    EXPECT_EQ(TextToFont("A|1|1|8|1|junk|x|").size, 8);
}

TEST(FontText, NonNumbersAreConversionErrors) {
    // A field that is present but empty, like the style in "A|1|1|1||", is an error rather than a
    // default, and 99999999999 is too large to count as a number.
    for (const char* text : {"A|red|", "A|1|1|12pt|", "A|1|1|1||", "A|99999999999|"}) {
        EXPECT_THROW(TextToFont(text), ConversionError) << text;
    }
}

}  // namespace
}  // namespace velaris
