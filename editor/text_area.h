#pragma once
// The text area Memo1: a plain-text editor whose typed or pasted line breaks always start a line
// of their own, also inside a piece of a long line shown in several blocks.

#include <QPlainTextEdit>

namespace velaris {

class TextArea : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Inserts `text` at the caret, each "\n" starting a block that is a line of its own.
    void InsertLines(const QString& text);
};

}  // namespace velaris
