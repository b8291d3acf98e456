#include "platform/font_mapping.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>

#include "core/text/errors.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

// Stored colours with the top byte 0xFF name a colour of the desktop's scheme by its Windows
// index (clWindowText is 0xFF000008); they take the matching colour of the Qt palette.
QColor SystemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
        case 5:  // window background
            return palette.color(QPalette::Base);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:  // button face
            return palette.color(QPalette::Button);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 23:
            return palette.color(QPalette::ToolTipBase);
        case 24:
            return palette.color(QPalette::ToolTipText);
        default:  // 8, window text, and the rest
            return palette.color(QPalette::Text);
    }
}

}  // namespace

QColor ColorOfStored(std::int32_t stored) {
    const auto bits = static_cast<std::uint32_t>(stored);
    if ((bits & 0xFF000000u) == 0xFF000000u) return SystemColor(static_cast<int>(bits & 0xFFu));
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t StoredOfColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

FontChoice FontChoiceOf(const FontDescription& description) {
    QFont font(Q(description.face));
    if (description.size > 0) font.setPointSize(description.size);
    font.setBold(description.style & kBold);
    font.setItalic(description.style & kItalic);
    font.setUnderline(description.style & kUnderline);
    font.setStrikeOut(description.style & kStrikeOut);
    return {font, ColorOfStored(description.color), description.charset};
}

FontDescription DescriptionOf(const FontChoice& choice) {
    const QFont& font = choice.font;
    FontDescription description;
    try {
        description.face = Cp1251Of(font.family());
    } catch (const ConversionError&) {
        throw ConversionError("Шрифт «" + font.family().toStdString() +
                              "» нельзя сохранить в настройках: в его названии есть знаки, "
                              "которых нет в кодировке Windows-1251.");
    }
    description.color = StoredOfColor(choice.color);
    description.charset = choice.charset;
    // A font sized in pixels has no point size of its own; the size it shows in counts.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    description.size = qRound(points);
    description.style = (font.bold() ? kBold : 0) | (font.italic() ? kItalic : 0) |
                        (font.underline() ? kUnderline : 0) | (font.strikeOut() ? kStrikeOut : 0);
    return description;
}

}  // namespace velaris
