#pragma once
// The stored text form of a font: face|colour|charset|size|style| .

#include <cstdint>
#include <string>
#include <string_view>

namespace velaris {

enum FontStyleBits : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct FontDescription {
    std::string face = "Sans Serif";  // code page 1251
    std::int32_t color = 0;           // 0x00BBGGRR
    int charset = 1;                  // 1: the system's default character set
    int size = 10;                    // points
    int style = 0;                    // FontStyleBits

    bool operator==(const FontDescription&) const = default;
};

std::string FontToText(const FontDescription& font);

// Fields the text leaves out keep the defaults above; a numeric field that is not a number
// throws ConversionError.
FontDescription TextToFont(std::string_view text);

}  // namespace velaris
