/*
 * Writes a font as five '|'-terminated fields and reads them back, with the numeric fields going
 * through ParseNumber.
 */
#include "core/settings/font_text.h"

#include <charconv>

#include "core/text/cp1251.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

// from_chars takes no '+', so one is skipped first. An empty field, trailing characters or a value
// out of int range throw, naming the field and the whole text; "-5" passes.
int ParseNumber(std::string_view field, std::string_view fontText) {
    int value = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    if (!field.empty() && field.front() == '+') ++first;
    const auto [end, err] = std::from_chars(first, last, value);
    if (field.empty() || err != std::errc{} || end != last) {
        throw ConversionError("Неверное описание шрифта «" + QuotedForMessage(fontText) + "»: «" +
                              QuotedForMessage(field) + "» не является числом.");
    }
    return value;
}

}  // namespace

std::string FontToText(const FontDescription& font) {
    return font.face + "|" + std::to_string(font.color) + "|" + std::to_string(font.charset) + "|" +
           std::to_string(font.size) + "|" + std::to_string(font.style) + "|";
}

FontDescription TextToFont(std::string_view text) {
    FontDescription font;
    std::size_t start = 0;
    // Only fields ended by '|' are read. "Arial|255" keeps just the face, "Arial|255|" sets the
    // face and colour and leaves the rest default, and anything after the fifth bar is ignored.
    for (int field = 1; field <= 5; ++field) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) break;
        const std::string_view value = text.substr(start, bar - start);
        switch (field) {
            case 1:
                font.face = std::string(value);
                break;
            case 2:
                font.color = ParseNumber(value, text);
                break;
            case 3:
                font.charset = ParseNumber(value, text);
                break;
            case 4:
                font.size = ParseNumber(value, text);
                break;
            case 5:
                font.style = ParseNumber(value, text);
                break;
        }
        start = bar + 1;
    }
    return font;
}

}  // namespace velaris
