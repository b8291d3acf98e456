/*
 * Paints completion popup rows as an item delegate. Each word is prepared once as QStaticText and
 * kept in rows_ by its text, with one pixmap per selection state drawn only when first needed. Any
 * change of font, colours or device pixel ratio, gathered in Look, empties the cache so pictures
 * are drawn anew.
 */
#include "editor/popup_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace velaris {

namespace {
// On overflow the whole cache is emptied, not one entry: a new word arriving at 513 entries clears
// them all.
constexpr qsizetype kRowsKept = 512;  // a bounded memory of recent words
}

void PopupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    Look look{option.font,
              {option.palette.text().color(), option.palette.highlightedText().color()},
              {option.palette.base().color(), option.palette.highlight().color()},
              painter->device()->devicePixelRatioF()};
    if (!(look == look_)) {
        look_ = look;
        rows_.clear();
    }
    // The highlight covers the whole row, padding included, under a picture of the same highlight
    // colour.
    if (selected) painter->fillRect(option.rect, option.palette.highlight());
    Row& row = Prepared(index.data(Qt::DisplayRole).toString(), option.font);
    painter->drawPixmap(option.rect.topLeft() + QPoint(kPadding, 0),
                        Picture(row, selected, option.rect.height()));
}

QSize PopupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Width comes from the same prepared layout that paint draws, so hint and painted text agree.
    return {TextWidth(index.data(Qt::DisplayRole).toString(), option.font) + 2 * kPadding,
            RowHeight(option.font)};
}

int PopupDelegate::RowHeight(const QFont& font) {
    return QFontMetrics(font).height() + 2;
}

int PopupDelegate::TextWidth(const QString& text, const QFont& font) const {
    return static_cast<int>(std::ceil(Prepared(text, font).text.size().width()));
}

PopupDelegate::Row& PopupDelegate::Prepared(const QString& text, const QFont& font) const {
    if (!(font == look_.font)) {
        look_.font = font;
        rows_.clear();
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
const QPixmap& PopupDelegate::Picture(Row& row, bool selected, int height) const {
    // Index 0 is the unselected picture, 1 the selected one.
    QPixmap& picture = row.pictures[selected];
    // A glyph may reach a pixel past its advance.
    const int width = static_cast<int>(std::ceil(row.text.size().width())) + 2;
    // A kept picture is reused only at the same size, so a change of row height draws it again.
    if (!picture.isNull() && picture.deviceIndependentSize().toSize() == QSize(width, height)) {
        return picture;
    }
    // Physical pixels are logical size times ratio: 40 by 18 at ratio 1.5 gives 60 by 27.
    picture = QPixmap(QSize(width, height) * look_.pixelRatio);
    picture.setDevicePixelRatio(look_.pixelRatio);
    picture.fill(look_.paper[selected]);
    QPainter painter(&picture);
    painter.setFont(look_.font);
    painter.setPen(look_.ink[selected]);
    // Centred vertically: a row 18 high with text 14 high draws at y 2.
    painter.drawStaticText(QPointF(0, (height - row.text.size().height()) / 2), row.text);
    return picture;
}

}  // namespace velaris
