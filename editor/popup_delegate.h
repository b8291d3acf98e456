#pragma once
// Rows of the completion popup: one line of plain text each, painted without the style's item
// machinery and with the texts and widths kept from earlier keys, since the popup is refilled and
// repainted on every typed letter and its words come back again and again.

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <cmath>

namespace velaris {

class PopupDelegate : public QAbstractItemDelegate {
  public:
    static constexpr int kPadding = 3;

    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        painter->setFont(option.font);
        const QStaticText& text = Prepared(index.data(Qt::DisplayRole).toString(), option.font);
        const qreal top = option.rect.top() + (option.rect.height() - text.size().height()) / 2;
        painter->drawStaticText(QPointF(option.rect.left() + kPadding, top), text);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {TextWidth(index.data(Qt::DisplayRole).toString(), option.font) + 2 * kPadding,
                RowHeight(option.font)};
    }

    static int RowHeight(const QFont& font) { return QFontMetrics(font).height() + 2; }

    // The width the row's text is painted with.
    int TextWidth(const QString& text, const QFont& font) const {
        return static_cast<int>(std::ceil(Prepared(text, font).size().width()));
    }

  private:
    void UseFont(const QFont& font) const {
        if (font == font_) return;
        font_ = font;
        prepared_.clear();
    }

    const QStaticText& Prepared(const QString& text, const QFont& font) const {
        UseFont(font);
        auto it = prepared_.find(text);
        if (it != prepared_.end()) return *it;
        if (prepared_.size() > 512) prepared_.clear();  // a bounded memory of recent words
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.prepare(QTransform(), font);
        return *prepared_.insert(text, staticText);
    }

    mutable QFont font_;
    mutable QHash<QString, QStaticText> prepared_;
};

}  // namespace velaris
