#include "editor/text_area.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include "editor/block_memo.h"
#include "editor/long_line_blocks.h"
#include "platform/key_codes.h"

namespace velaris {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowEnding({}); });
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        BlockMemo::ForgetTexts(document(), position, added);
    });
}

void TextArea::ShowEnding(const QString& ending) {
    if (ending == ending_) return;
    // Only the caret line's strip is painted again, old and new.
    if (!endingStrip_.isNull()) viewport()->update(endingStrip_);
    ending_ = ending;
    endingStrip_ = QRect();
    const QTextCursor caret = textCursor();
    if (ending_.isEmpty() || caret.hasSelection() || !caret.atBlockEnd()) {
        ending_.clear();
        return;
    }
    endingStrip_ = EndingStrip();
    viewport()->update(endingStrip_);
}

// From the caret to the right edge: nothing follows the caret in its line, and the ending is
// laid out only when it is painted, not on each key as well.
QRect TextArea::EndingStrip() const {
    const QRect caret = cursorRect();
    return {caret.left() + 1, caret.top(), std::max(0, viewport()->width() - caret.left() - 1),
            caret.height()};
}

std::vector<QTextBlock> TextArea::VisibleBlocks() const {
    std::vector<QTextBlock> blocks;
    const int bottom = viewport()->height();
    // Each block's box from the one above it, as the text area paints: asking for each block's
    // place would count the heights from the top again for every block.
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingRect(block).translated(offset);
        if (box.top() > bottom) break;
        offset.ry() += box.height();
        if (block.isVisible()) blocks.push_back(block);
    }
    return blocks;
}

QRect TextArea::BlockRect(const QTextBlock& block) const {
    return blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
}

// Measuring where a wave lies walks the paragraph's glyphs: done again only when the
// paragraph's text, its underlined words or the text area's width or font change.
const QList<QRectF>& TextArea::StripsOf(const QTextBlock& block, Ranges ranges) {
    BlockMemo::Waves* kept = &BlockMemo::Of(block).WavesKept();
    if (kept->measured && kept->layoutGeneration == layoutGeneration_ && kept->ranges == ranges) {
        return kept->strips;
    }
    kept->measured = true;
    kept->layoutGeneration = layoutGeneration_;
    kept->ranges = std::move(ranges);
    kept->strips.clear();
    const QTextLayout* layout = block.layout();
    for (const auto& [start, length] : kept->ranges) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int from = std::max(start, line.textStart());
            const int to = std::min(start + length, line.textStart() + line.textLength());
            if (from >= to) continue;
            const qreal x1 = line.cursorToX(from), x2 = line.cursorToX(to);
            kept->strips.append(QRectF(x1, line.y() + line.ascent() + 1, x2 - x1, 0));
        }
    }
    return kept->strips;
}

// A wave under each range, in a red that stands out on the text's paper, dark or light.
void TextArea::PaintUnderlines(QPainter& painter, const QRect& area) {
    const QColor paper = palette().color(QPalette::Base);
    const QColor red = paper.lightness() < 128 ? QColor(0xFF, 0x60, 0x60) : QColor(0xE0, 0, 0);
    // One period of the wave drawn once, then laid as tiles: a paint on every key stays cheap.
    if (waveTile_.isNull() || waveColor_ != red) {
        waveColor_ = red;
        waveTile_ = QPixmap(4, 3);
        waveTile_.fill(Qt::transparent);
        QPainter tile(&waveTile_);
        tile.setRenderHint(QPainter::Antialiasing, true);
        tile.setPen(QPen(red, 1.0));
        tile.drawPolyline(QPolygonF({{0, 2.5}, {2, 0.5}, {4, 2.5}}));
    }
    // Only the paragraphs the paint covers: a key repaints its own line, not the screen.
    const QTextBlock caretBlock = textCursor().block();
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingRect(block).translated(offset);
        if (box.top() > area.bottom()) break;
        offset.ry() += box.height();
        if (box.bottom() < area.top() || !block.isVisible()) continue;
        Ranges ranges = UnderlinedIn(block, block == caretBlock);
        if (ranges.empty()) continue;
        for (QRectF strip : StripsOf(block, std::move(ranges))) {
            strip.translate(box.topLeft());
            strip.setHeight(waveTile_.height());
            if (!area.intersects(strip.toAlignedRect())) continue;
            if (!painter.isActive()) painter.begin(viewport());
            painter.drawTiledPixmap(strip, waveTile_, QPointF(0, 0));
        }
    }
}

void TextArea::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    // One painter for the waves and the ending, opened only when one of them is drawn.
    QPainter painter;
    if (UnderlinedIn) PaintUnderlines(painter, event->rect());
    if (ending_.isEmpty()) return;
    // Where the caret is now: the text may have scrolled since the ending was shown.
    const QRect strip = EndingStrip();
    if (!event->rect().intersects(strip)) return;
    if (!painter.isActive()) painter.begin(viewport());
    const QColor ink = palette().color(QPalette::Text), paper = palette().color(QPalette::Base);
    painter.setPen(QColor((ink.red() + paper.red()) / 2, (ink.green() + paper.green()) / 2,
                          (ink.blue() + paper.blue()) / 2));
    painter.setFont(font());
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ending_);
}

// The waves' places measured before no longer hold.
void TextArea::resizeEvent(QResizeEvent* event) {
    ++layoutGeneration_;
    QPlainTextEdit::resizeEvent(event);
}

void TextArea::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) ++layoutGeneration_;
    QPlainTextEdit::changeEvent(event);
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    ShowEnding({});
    QPlainTextEdit::focusOutEvent(event);
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->matches(QKeySequence::Undo) ? Undo() : Redo();
        event->accept();
        return;
    }
    const bool lineBreak = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    if (lineBreak && !isReadOnly() &&
        ((event->modifiers() & Qt::ShiftModifier) ||
         LongLineBlocks::IsMarked(textCursor().block()))) {
        InsertLines(QStringLiteral("\n"));
        event->accept();
        return;
    }
    // Alt with a letter no menu takes types nothing, as typists know it from other systems.
    if (IsCommandChord(*event) && (event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::Undo() {
    if (!UndoOwnEdit || !UndoOwnEdit()) undo();
    if (UndoneOrRedone) UndoneOrRedone();
}

void TextArea::Redo() {
    redo();
    if (UndoneOrRedone) UndoneOrRedone();
}

// The standard menu, its undo and redo going the same way as the keys'.
void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->setObjectName("TextMenu");
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String("edit-undo") && name != QLatin1String("edit-redo")) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this,
                name == QLatin1String("edit-undo") ? &TextArea::Undo : &TextArea::Redo);
    }
    const int position = event->reason() == QContextMenuEvent::Mouse
                             ? cursorForPosition(event->pos()).position()
                             : textCursor().position();
    if (const QString word = WordToKeepAt ? WordToKeepAt(position) : QString();
        !word.isEmpty() && KeepWord) {
        menu->addSeparator();
        QAction* keep = menu->addAction(QString::fromUtf8("Не исправлять это слово"));
        keep->setObjectName("NKeepWord");
        keep->setToolTip(word);
        connect(keep, &QAction::triggered, this, [this, word] { KeepWord(word); });
    }
    if (AddWordItems) AddWordItems(menu.get(), position);
    menu->exec(event->globalPos());
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || (!LongLineBlocks::IsMarked(textCursor().block()) &&
                               !source->text().contains(QChar::LineSeparator))) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    InsertLines(source->text());
}

void TextArea::InsertLines(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    LongLineBlocks::InsertLines(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace velaris
