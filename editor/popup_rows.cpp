/*
 * Paints completion popup rows for a caller that passes rect, palette and font, keeping each
 * word's prepared text and its pictures by selection state as in the delegate. Paint builds a Look
 * from the palette, including a quieter ink for the row digits. Any change clears the word cache,
 * the eight digit slots and the digit room, so everything is redrawn with the new look. The digits
 * 1 to 8 are prepared once per look, one per in-view position, and drawn right-aligned on the same
 * paper.
 */
#include "editor/popup_rows.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace velaris {

namespace {
constexpr qsizetype kRowsKept = 512;  // a bounded memory of recent words
constexpr int kDigitGap = 12;         // between the widest word and the digits

// Halfway between the ink and the paper: read when looked for, passed over while reading words.
QColor Quieter(const QColor& ink, const QColor& paper) {
    // Integer halving per channel: black ink on white paper gives 127, 127, 127.
    return QColor((ink.red() + paper.red()) / 2, (ink.green() + paper.green()) / 2,
                  (ink.blue() + paper.blue()) / 2);
}
}  // namespace

void PopupRows::Paint(QPainter* painter, const QRect& rect, const QString& text, bool selected,
                      int inView, const QPalette& palette, const QFont& font) const {
    const QColor ink[2] = {palette.text().color(), palette.highlightedText().color()};
    const QColor paper[2] = {palette.base().color(), palette.highlight().color()};
    Look look{font,
              {ink[0], ink[1]},
              {paper[0], paper[1]},
              {Quieter(ink[0], paper[0]), Quieter(ink[1], paper[1])},
              painter->device()->devicePixelRatioF()};
    if (!(look == look_)) {
        look_ = look;
        rows_.clear();
        // Digit slots are emptied so they are prepared again with the new font and drawn with the
        // new ink.
        for (Row& digit : digitRows_) digit = Row{};
        digitRoom_ = -1;
    }
    // The highlight fill is the same colour the selected picture is drawn on, so picture and row
    // join without a seam.
    if (selected) painter->fillRect(rect, paper[1]);
    Row& row = Prepared(text, font);
    const int height = rect.height();
    painter->drawPixmap(rect.topLeft() + QPoint(kPadding, 0),
                        Picture(row, selected, height, look_.ink[selected]));
    // Only positions 0 to 7 get a digit; -1 or anything from 8 up shows none.
    if (digits_ && inView >= 0 && inView < kDigitRows) {
        Row& digit = digitRows_[inView];
        // An empty text marks a slot not yet prepared; position 0 shows 1.
        if (digit.text.text().isEmpty()) {
            digit.text.setText(QString::number(inView + 1));
            digit.text.setTextFormat(Qt::PlainText);
            digit.text.prepare(QTransform(), font);
        }
        const QPixmap& picture = Picture(digit, selected, height, look_.quietInk[selected]);
        // rect.right() is the last pixel, so adding 1 gives the edge: a row from 0 with width 200
        // and a picture 10 wide puts it at 200 minus 3 minus 10, so x is 187.
        painter->drawPixmap(
            QPoint(rect.right() + 1 - kPadding - picture.deviceIndependentSize().toSize().width(),
                   rect.top()),
            picture);
    }
}

int PopupRows::DigitRoom(const QFont& font) const {
    if (!digits_) return 0;
    if (!(font == look_.font)) Prepared(QString(), font);  // a new font forgets the old room
    // The width of an 8 stands for any digit, plus the gap: an 8 of 7 pixels gives 19.
    if (digitRoom_ < 0) digitRoom_ = QFontMetrics(font).horizontalAdvance(QLatin1Char('8')) + kDigitGap;
    return digitRoom_;
}

int PopupRows::RowHeight(const QFont& font) {
    return QFontMetrics(font).height() + 2;
}

int PopupRows::TextWidth(const QString& text, const QFont& font) const {
    return static_cast<int>(std::ceil(Prepared(text, font).text.size().width()));
}

PopupRows::Row& PopupRows::Prepared(const QString& text, const QFont& font) const {
    if (!(font == look_.font)) {
        look_.font = font;
        rows_.clear();
        digitRoom_ = -1;
    }
    auto it = rows_.find(text);
    if (it != rows_.end()) return *it;
    if (rows_.size() > kRowsKept) rows_.clear();
    Row row;
    row.text.setText(text);
    row.text.setTextFormat(Qt::PlainText);
    row.text.prepare(QTransform(), font);
    return *rows_.insert(text, row);
}

// The text on an opaque ground of its row's colour, at the place in the row it is painted at.
const QPixmap& PopupRows::Picture(Row& row, bool selected, int height,
                                      const QColor& ink) const {
    // The ink is passed in, so a word and its digit share this routine but not their colour.
    QPixmap& picture = row.pictures[selected];
    // A glyph may reach a pixel past its advance.
    const int width = static_cast<int>(std::ceil(row.text.size().width())) + 2;
    if (!picture.isNull() && picture.deviceIndependentSize().toSize() == QSize(width, height)) {
        return picture;
    }
    // Physical size is the logical size times the look's pixel ratio, which keeps the picture
    // sharp on scaled screens.
    picture = QPixmap(QSize(width, height) * look_.pixelRatio);
    picture.setDevicePixelRatio(look_.pixelRatio);
    picture.fill(look_.paper[selected]);
    QPainter painter(&picture);
    painter.setFont(look_.font);
    painter.setPen(ink);
    painter.drawStaticText(QPointF(0, (height - row.text.size().height()) / 2), row.text);
    return picture;
}

}  // namespace velaris
