#pragma once
// The text area Memo1: a plain-text editor whose typed or pasted line breaks always start a line
// of their own with the file's usual line end, also inside a piece of a long line shown in
// several blocks or in a line that ends otherwise in the file; Shift+Enter too, as on Windows
// (Qt would put a line separator U+2028 into the text, which no 1251 file can hold).

#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace velaris {

class TextArea : public QPlainTextEdit {
  public:
    explicit TextArea(QWidget* parent = nullptr);

    // Inserts `text` at the caret, replacing a selection, each "\n" starting a block that is a
    // line of its own (the on-screen keyboard types this way too).
    void InsertLines(const QString& text);

    // Undo and redo, whether from the keys, the context menu or the window's menu;
    // `UndoneOrRedone` runs after each. An undo that a typing aid makes its own way
    // (`UndoOwnEdit` true) replaces the document's.
    void Undo();
    void Redo();
    std::function<void()> UndoneOrRedone;
    std::function<bool()> UndoOwnEdit;

    // The context menu's «Не исправлять это слово» for the word at a document position (under
    // the mouse, or at the caret when the menu comes from the keyboard): the word there, empty
    // for no item, and what choosing it does.
    std::function<QString(int position)> WordToKeepAt;
    std::function<void(const QString& word)> KeepWord;

    // Words to underline with a wavy line, as (start, length) in a block's characters; asked for
    // the blocks a paint covers only, told whether the caret is in the block. And the items the context menu shows first for
    // the word at a document position (the spelling's corrections).
    using Ranges = std::vector<std::pair<int, int>>;
    std::function<Ranges(const QTextBlock& block, bool caretBlock)> UnderlinedIn;
    std::function<void(QMenu* menu, int position)> AddWordItems;
    // The blocks the viewport shows now, top to bottom, and where one of them is.
    std::vector<QTextBlock> VisibleBlocks() const;
    QRect BlockRect(const QTextBlock& block) const;

    // The untyped letters of the word the popup offers first, painted after the caret in a grey
    // of the text's colours: a hint on the screen, never part of the text. It goes when the caret
    // moves or the text loses the focus; empty takes it away. Shown only where nothing follows
    // the caret on its line, so it never covers text.
    void ShowEnding(const QString& ending);
    const QString& Ending() const { return ending_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    QRect EndingStrip() const;
    void PaintUnderlines(QPainter& painter, const QRect& area);
    const QList<QRectF>& StripsOf(const QTextBlock& block, Ranges ranges);

    QString ending_;
    QRect endingStrip_;       // where it was painted, in the viewport
    QPixmap waveTile_;        // one period of the underline's wave
    QColor waveColor_;
    int layoutGeneration_ = 0;  // grows with each change of width or font
};

}  // namespace velaris
