#pragma once
// Rows of the completion popup: one line of plain text each. The popup is refilled and repainted
// on every typed letter and its words come back again and again, so each row's text is kept as a
// picture on its row's colour, drawn once: a row then costs one copy instead of blending its
// glyphs anew.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>

class QPainter;
class QPalette;

namespace velaris {

class PopupRows {
  public:
    static constexpr int kPadding = 3;
    static constexpr int kDigitRows = 8;

    // Paints `text` on the row `rect`, on the highlight when `selected`; `inView` is the row's
    // place among those in view (0 the top one), whose digit it shows, or -1.
    void Paint(QPainter* painter, const QRect& rect, const QString& text, bool selected,
               int inView, const QPalette& palette, const QFont& font) const;

    static int RowHeight(const QFont& font);
    // The width the row's text is painted with, from its kept layout.
    int TextWidth(const QString& text, const QFont& font) const;

    // Each of the first eight rows in view shows its number at its right edge, in a quieter ink:
    // the digit that Alt takes it with.
    void ShowRowDigits(bool on) { digits_ = on; }
    bool ShowsRowDigits() const { return digits_; }
    // The room the digits take beside the widest word; 0 without them.
    int DigitRoom(const QFont& font) const;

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
    mutable int digitRoom_ = -1;  // for look_.font
    bool digits_ = true;
};

}  // namespace velaris
