#pragma once
// The text area Memo1: a plain-text editor whose typed or pasted line breaks always start a line
// of their own, also inside a piece of a long line shown in several blocks.

#include <QPlainTextEdit>
#include <functional>

namespace velaris {

class TextArea : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

    // Inserts `text` at the caret, replacing a selection, each "\n" starting a block that is a
    // line of its own (the on-screen keyboard types this way too).
    void InsertLines(const QString& text);

    // Undo and redo, whether from the keys, the context menu or the window's menu;
    // `UndoneOrRedone` runs after each.
    void Undo();
    void Redo();
    std::function<void()> UndoneOrRedone;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace velaris
