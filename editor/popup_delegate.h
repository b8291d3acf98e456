#pragma once
// Rows of the completion popup: one line of plain text each, painted without the style's item
// machinery. The popup is refilled and repainted on every typed letter and its words come back
// again and again, so each row's text is kept as a picture on its row's colour, drawn once: a
// row then costs one copy instead of blending its glyphs anew.

#include <QAbstractItemDelegate>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>

namespace velaris {

class PopupDelegate : public QAbstractItemDelegate {
  public:
    static constexpr int kPadding = 3;

    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static int RowHeight(const QFont& font);
    // The width the row's text is painted with.
    int TextWidth(const QString& text, const QFont& font) const;

    // Each of the first eight rows in view shows its number at its right edge, in a quieter ink:
    // the digit that Alt takes it with.
    void ShowRowDigits(bool on) { digits_ = on; }
    bool ShowsRowDigits() const { return digits_; }
    // The room the digits take beside the widest word; 0 without them.
    int DigitRoom(const QFont& font) const;
    static constexpr int kDigitRows = 8;

  private:
    struct Row {
        QStaticText text;
        QPixmap pictures[2];  // on the base colour, on the highlight; drawn when first needed
    };
    // What the pictures were drawn with; any change draws them anew.
    struct Look {
        QFont font;
        QColor ink[2], paper[2], quietInk[2];
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };

    Row& Prepared(const QString& text, const QFont& font) const;
    const QPixmap& Picture(Row& row, bool selected, int height, const QColor& ink) const;

    mutable Look look_;
    mutable QHash<QString, Row> rows_;
    mutable Row digitRows_[kDigitRows];
    bool digits_ = true;
};

}  // namespace velaris
