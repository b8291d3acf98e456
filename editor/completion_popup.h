#pragma once
// The completion popup ListBox1: the words of the active dictionary that begin like the word
// being typed, under the caret's line. It owns its placement, filling, width, paging, the caret
// it returns to (SavedCaret) and taking a word into the text; the window and the on-screen
// keyboard only call these operations.

#include <QListWidget>
#include <QTextCursor>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/dictionary/completion.h"
#include "core/typing/shared_state.h"

class QPlainTextEdit;

namespace velaris {

class CaretModel;

class CompletionPopup : public QListWidget {
  public:
    // `text` is the text area the popup floats over; both are children of `parent`.
    CompletionPopup(SharedState& state, QPlainTextEdit* text, CaretModel& caret, QWidget* parent);

    // Under the caret's line, left where the word being typed begins; `line` is that line in
    // code page 1251. Kept inside the text area.
    void Place(CaretPosition caret, std::string_view line);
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

    // Keys and clicks of the list itself.
    void ListBox1KeyDown(std::uint16_t key);
    void ListBox1MouseDown(QListWidgetItem* item);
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
    void hideEvent(QHideEvent* event) override;

  private:
    // As tall as its rows, up to eight, whatever the list's font.
    int WantedHeight() const;
    void SetItems(const QStringList& items);
    void FitWidth();
    void Move();
    void AnnounceCurrentWord();
    bool TextHasSpace();
    void TrackSpace(int position, int removed, int added);
    void TakeWord(QListWidgetItem* item, TakeKeys method, int costRow);
    void LearnTakenWord(const QString& word, TakeKeys method, int costRow);

    SharedState& state_;
    QPlainTextEdit* text_;
    CaretModel& caret_;
    QTextCursor savedPlace_;  // where SavedCaret stands in the text, following its edits
    bool messageItemShown_ = false;
    QRect wanted_;             // left edge, caret line's top, and the top of a popup below it
    bool fitsExactly_ = true;  // the next fit sets the width exactly (the popup just showed)
    static constexpr int kNoSpace = -1, kSpaceUnknown = -2;
    int spaceAt_ = kNoSpace;  // a space in the text, or none, or not known until searched
};

}  // namespace velaris
