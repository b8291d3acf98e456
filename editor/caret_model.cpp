#include "editor/caret_model.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace velaris {
namespace {

// Blocks are laid out lazily; asking for the block's rectangle lays it out.
QTextLayout* LaidOut(QTextDocument* doc, const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) doc->documentLayout()->blockBoundingRect(block);
    return layout;
}

}  // namespace

CaretPosition CaretModel::Caret() const {
    return CaretAt(edit_->textCursor().position());
}

CaretPosition CaretModel::CaretAt(int position) const {
    QTextDocument* doc = edit_->document();
    const QTextBlock block = doc->findBlock(position);
    QTextLayout* layout = LaidOut(doc, block);
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {inBlock, block.firstLineNumber()};
    return {inBlock - line.textStart(), block.firstLineNumber() + line.lineNumber()};
}

std::optional<CaretModel::Line> CaretModel::LineAt(int line) const {
    if (line < 0) return std::nullopt;
    QTextDocument* doc = edit_->document();
    const QTextBlock block = doc->findBlockByLineNumber(line);
    if (!block.isValid()) return std::nullopt;
    QTextLayout* layout = LaidOut(doc, block);
    const int index = line - block.firstLineNumber();
    if (layout->lineCount() == 0) return Line{block.position(), 0};
    if (index >= layout->lineCount()) return std::nullopt;
    const QTextLine textLine = layout->lineAt(std::max(index, 0));
    const int length = std::min(textLine.textLength(), block.length() - 1 - textLine.textStart());
    return Line{block.position() + textLine.textStart(), std::max(length, 0)};
}

bool CaretModel::SetCaret(CaretPosition caret) {
    const std::optional<Line> line = LineAt(caret.line);
    if (!line) return false;
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(line->start + std::clamp(caret.column, 0, line->length));
    edit_->setTextCursor(cursor);
    return true;
}

void CaretModel::SetPosition(int position) {
    QTextCursor cursor = edit_->textCursor();
    position = std::clamp(position, 0, edit_->document()->characterCount() - 1);
    // An edit beside the caret mostly leaves it where it was: setting it again would only
    // measure its line anew.
    if (cursor.position() == position && !cursor.hasSelection()) return;
    cursor.setPosition(position);
    edit_->setTextCursor(cursor);
}

QString CaretModel::LineText(int line) const {
    const std::optional<Line> range = LineAt(line);
    if (!range || range->length == 0) return {};
    QTextCursor cursor(edit_->document());
    cursor.setPosition(range->start);
    cursor.setPosition(range->start + range->length, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Only the part that differs is replaced: the text area repaints just the paragraph for an edit
// inside it, but the whole view when the removed and added lengths together reach past its end,
// as replacing the sign with the word before it would. An edit block of its own: the text area
// would otherwise merge an insertion with the typing around it, and one undo would take back the
// automatic edit together with the letters typed before and after it.
void CaretModel::ReplaceRange(int from, int to, const QString& text) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString old = cursor.selectedText();
    qsizetype same = 0;
    while (same < old.size() && same < text.size() && old[same] == text[same]) ++same;
    qsizetype sameEnd = 0;
    while (sameEnd < old.size() - same && sameEnd < text.size() - same &&
           old[old.size() - 1 - sameEnd] == text[text.size() - 1 - sameEnd]) {
        ++sameEnd;
    }
    if (same == old.size() && same == text.size()) return;  // nothing changes: no undo step
    cursor.setPosition(from + static_cast<int>(same));
    cursor.setPosition(to - static_cast<int>(sameEnd), QTextCursor::KeepAnchor);
    const QString inserted = text.mid(same, text.size() - same - sameEnd);
    cursor.beginEditBlock();
    cursor.insertText(inserted);
    // The text area also merges a typed insertion into an edit block that ends with one: a change
    // of nothing in the inserted text's format ends the block instead, so the block stays apart.
    if (!inserted.isEmpty()) {
        cursor.setPosition(cursor.position() - static_cast<int>(inserted.size()),
                           QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(QTextCharFormat());
    }
    cursor.endEditBlock();
}

void CaretModel::ReplaceInLine(int line, int column, int count, const QString& text) {
    const std::optional<Line> range = LineAt(line);
    if (!range) return;
    column = std::clamp(column, 0, range->length);
    count = std::clamp(count, 0, range->length - column);
    ReplaceRange(range->start + column, range->start + column + count, text);
}

}  // namespace velaris
