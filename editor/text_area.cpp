#include "editor/text_area.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "editor/long_line_blocks.h"
#include "platform/key_codes.h"

namespace velaris {

void TextArea::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           !(event->modifiers() & ~Qt::KeypadModifier);
    if (lineBreak && !isReadOnly() && LongLineBlocks::ContinuesPrevious(textCursor().block())) {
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

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || !LongLineBlocks::ContinuesPrevious(textCursor().block())) {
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
