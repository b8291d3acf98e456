#pragma once
// The completion popup ListBox1: the words of the active dictionary that begin like the word
// being typed, under the caret's line. It owns its placement, filling, width, paging, the caret
// it returns to (SavedCaret) and taking a word into the text; the window and the on-screen
// keyboard only call these operations.
//
// A widget of its own rather than an item view: it is refilled on every typed letter, and rows
// painted from kept pictures, without item objects and their layout, keep a letter cheap. It is
// not opaque (it paints its own ground and frame), so the text area under it stays one region.

#include <QElapsedTimer>
#include <QStringList>
#include <QTextCursor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/dictionary/completion.h"
#include "core/typing/shared_state.h"
#include "editor/popup_rows.h"

class QPlainTextEdit;
class QScrollBar;

namespace velaris {

class CaretModel;

class CompletionPopup : public QWidget {
    Q_OBJECT

  public:
    // `text` is the text area the popup floats over; both are children of `parent`.
    CompletionPopup(SharedState& state, QPlainTextEdit* text, CaretModel& caret, QWidget* parent);

    // Under the caret's line, left at `indent` characters into that line (where the word being
    // typed begins, as PopupIndentCharacters counts it). Kept inside the text area. Nothing is
    // measured again while the line, the indent and the text before it stay as they were.
    void Place(CaretPosition caret, int indent);
    // Shows the first words of WordList that begin like TypedPrefix, or the message that the
    // word can be added.
    void ShowCandidates();
    // The popup shows the message instead of words.
    bool ShowsMessage() const { return messageItemShown_; }
    void ShowPopup();
    // Hides; when the popup had the keys, the text area takes them back.
    void HidePopup();

    // The next page of words after the last one shown.
    void ExtendCandidates();
    // Puts the selected word in place of the fragment at SavedCaret.
    void TakeSelectedWord();
    // Takes the word on row `row` of those in view (0 the top one) with the caret in the text,
    // as the selected word is taken, by `method`'s one key; false when there is no such word.
    bool TakeRowInView(int row, TakeKeys method);
    // The first row's word; empty while the popup shows the message or nothing.
    QString FirstWord() const;
    // Whether each row in view shows the digit that takes it.
    void ShowRowDigits(bool on);

    // The rows: their words, the current one (-1 none) and whether it is selected.
    int count() const { return static_cast<int>(words_.size()); }
    QString Word(int row) const { return words_.value(row); }
    int currentRow() const { return current_; }
    bool HasSelection() const { return selected_ && current_ >= 0; }
    // Makes `row` current and selected, scrolled into view; -1 clears both.
    void setCurrentRow(int row);
    // The first row in view.
    int TopRow() const { return top_; }
    // A row's rectangle in the widget, and the rows' area inside the frame and the scroll bar.
    QRect RowRect(int row) const;
    QRect RowArea() const;
    int FrameWidth() const { return kFrame; }

    // Keys and clicks of the list itself.
    void ListBox1KeyDown(std::uint16_t key);
    void ListBox1MouseDown(int row, Qt::MouseButton button);
    // The hotkey into the list: the caret stays where it was.
    void EnterFromText();
    // The Down arrow while the popup shows: into the list, or one row down, paging near the end.
    void MoveDown();

    // SavedCaret as (column, line), with the place in the text it stands for.
    void RememberCaret();
    CaretPosition SavedCaretNow();

    // Told where the space after a taken word stands, so that a space typed next can be it.
    std::function<void(int position)> SpaceAfterWord;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    static constexpr int kFrame = 1;

    int RowHeight() const;
    // Rows wholly in view.
    int RowsInView() const;
    int RowAt(QPoint point) const;
    void SetTop(int top);
    void UpdateScrollBar();
    void UpdateRow(int row);
    void SetCurrent(int row, bool selected);
    void SearchAhead(const QString& text);
    // As tall as its rows, up to eight, whatever the list's font.
    int WantedHeight() const;
    void SetItems(const QStringList& items);
    void FitWidth();
    void Move();
    void AnnounceCurrentWord();
    bool TextHasSpace();
    void TextChanged(int position, int removed, int added);
    void TakeWord(int row, TakeKeys method, int costRow);
    void LearnTakenWord(const QString& word, TakeKeys method, int costRow);

    SharedState& state_;
    QPlainTextEdit* text_;
    CaretModel& caret_;
    PopupRows rows_;
    QScrollBar* bar_;
    QStringList words_;
    int current_ = -1;
    bool selected_ = false;
    int top_ = 0;
    QString search_;  // letters typed in the list, looked for among its words
    QElapsedTimer searchTime_;
    QTextCursor savedPlace_;  // where SavedCaret stands in the text, following its edits
    bool messageItemShown_ = false;
    QRect wanted_;             // left edge, caret line's top, and the top of a popup below it
    bool fitsExactly_ = true;  // the next fit sets the width exactly (the popup just showed)
    static constexpr int kNoSpace = -1, kSpaceUnknown = -2;
    int spaceAt_ = kNoSpace;  // a space in the text, or none, or not known until searched
    // What the last placement measured from; an edit before `placedAt_` measures anew.
    struct Placed {
        int line = -1, indent = -1, lineTop = 0;
        QPoint origin;
        bool space = false;
        bool operator==(const Placed&) const = default;
    };
    Placed placed_;
    int placedAt_ = -1;  // the indent's position in the text
};

}  // namespace velaris
