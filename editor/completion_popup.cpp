#include "editor/completion_popup.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "core/dictionary/completion.h"
#include "core/text/cp1251.h"
#include "core/typing/typing.h"
#include "editor/caret_model.h"
#include "editor/popup_delegate.h"
#include "platform/text_codec.h"

namespace velaris {

CompletionPopup::CompletionPopup(SharedState& state, QPlainTextEdit* text, CaretModel& caret,
                                 QWidget* parent)
    : QListWidget(parent), state_(state), text_(text), caret_(caret) {
    setObjectName("ListBox1");
    setAccessibleName(QString::fromUtf8("Подсказка"));
    setGeometry(216, 78, 33, 145);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);  // rows are not measured one by one on every refill
    setItemDelegate(new PopupDelegate(this));
    QPalette listPalette = palette();
    listPalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));  // 8454143: light yellow
    setPalette(listPalette);
    // Opaque: a popup that changes never makes the text under it repaint.
    setAutoFillBackground(true);
    hide();
    connect(this, &QListWidget::itemPressed, this, &CompletionPopup::ListBox1MouseDown);
    connect(text->document(), &QTextDocument::contentsChange, this, &CompletionPopup::TrackSpace);
}

// A wrapped line can be laid out anew (a resize, a scroll) while the popup works; the place in
// the text follows the text.
void CompletionPopup::RememberCaret() {
    state_.SavedCaret = caret_.Caret();
    savedPlace_ = text_->textCursor();
}

CaretPosition CompletionPopup::SavedCaretNow() {
    if (!savedPlace_.isNull()) state_.SavedCaret = caret_.CaretAt(savedPlace_.position());
    return state_.SavedCaret;
}

void CompletionPopup::EnterFromText() {
    RememberCaret();
    setFocus();
    AnnounceCurrentWord();
}

// Taking the focus, the list tells a screen reader of itself after it told of the row it stands
// on, so the reader would say the list's name instead of the word: the word is told again.
void CompletionPopup::AnnounceCurrentWord() {
    if (!QAccessible::isActive() || currentRow() < 0 || !hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentRow());
    QAccessible::updateAccessibility(&event);
}

void CompletionPopup::MoveDown() {
    if (currentRow() < 0 || selectedItems().isEmpty()) EnterFromText();
    const int selected = selectedItems().isEmpty() ? -1 : currentRow();
    const int next = std::min(selected + 1, count() - 1);
    if (next >= 0) setCurrentRow(next);
    if (next >= 0 && next == count() - 2) {
        ExtendCandidates();
        FitWidth();
    }
}

void CompletionPopup::ShowCandidates() {
    const std::optional<std::size_t> first =
        state_.WordList ? FindFirstMatch(*state_.WordList, state_.TypedPrefix) : std::nullopt;
    if (!first) {
        SetItems({QString::fromUtf8("Можно добавить!")});
        messageItemShown_ = true;
        FitWidth();  // the message is as wide as its text, like the words
        return;
    }
    const WordRanking* ranking =
        state_.RankByUse && state_.Learning ? &state_.Learning->Ranking() : nullptr;
    const CandidatePageResult page = FirstCandidatePage(
        *state_.WordList, ranking, state_.TypedPrefix, *first, state_.RankedShown);
    state_.NextCandidateIndex = page.next;
    QStringList words;
    for (const std::string& word : page.words) words << Q(word);
    SetItems(words);
    FitWidth();
}

void CompletionPopup::ListBox1KeyDown(std::uint16_t key) {
    if (key == state_.KeyExitList) {
        caret_.SetCaret(SavedCaretNow());
        text_->setFocus();
    }
    if (key == state_.KeySelectWord && !selectedItems().isEmpty()) TakeSelectedWord();
}

void CompletionPopup::ListBox1MouseDown(QListWidgetItem* item) {
    if (!(QApplication::mouseButtons() & Qt::LeftButton) || !item) return;
    if (isVisible() && !selectedItems().isEmpty()) {
        RememberCaret();
        TakeSelectedWord();
    }
}

void CompletionPopup::TakeSelectedWord() {
    // A message item is not a word: it stays in the popup and nothing reaches the text.
    if (messageItemShown_) return;
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    TakeWord(selected.front(), TakeKeys::Arrows, row(selected.front()));
}

void CompletionPopup::TakeWord(QListWidgetItem* item, TakeKeys method, int costRow) {
    HidePopup();
    const QString word = item->text();
    LearnTakenWord(word, method, costRow);
    const int lineNumber = SavedCaretNow().line;
    const std::optional<CaretModel::Line> range = caret_.LineAt(lineNumber);
    if (!range) return;
    const Cp1251Text line = ToCp1251(caret_.LineText(lineNumber));
    const WordSplice splice = PlaceWordInLine(line.bytes, state_.SavedCaret.column,
                                              static_cast<std::size_t>(word.size()));
    caret_.ReplaceInLine(lineNumber, static_cast<int>(splice.start),
                         static_cast<int>(splice.removed), word + QLatin1Char(' '));
    state_.TypedPrefix.clear();
    state_.WordAfterOpeningSign = false;  // the word after the sign is this one, now taken
    // From the line's start as it was before the edit: a rewrap cannot move it.
    caret_.SetPosition(range->start + splice.column);
    RememberCaret();
    text_->setFocus();
    if (SpaceAfterWord) SpaceAfterWord(range->start + splice.column - 1);
}

bool CompletionPopup::TakeRowInView(int row, TakeKeys method) {
    if (messageItemShown_ || isHidden() || row < 0) return false;
    const QModelIndex top = indexAt(QPoint(0, 0));
    const int index = (top.isValid() ? top.row() : 0) + row;
    if (index >= count()) return false;
    RememberCaret();
    setCurrentRow(index);
    TakeWord(item(index), method, row);
    return true;
}

QString CompletionPopup::FirstWord() const {
    return messageItemShown_ || count() == 0 ? QString() : item(0)->text();
}

void CompletionPopup::ShowRowDigits(bool on) {
    auto* rows = static_cast<PopupDelegate*>(itemDelegate());
    if (rows->ShowsRowDigits() == on) return;
    rows->ShowRowDigits(on);
    fitsExactly_ = true;
    if (isVisible()) FitWidth();
    viewport()->update();
}

void CompletionPopup::ExtendCandidates() {
    if (!state_.WordList || messageItemShown_) return;
    const CandidatePageResult page =
        CandidatePage(*state_.WordList, state_.TypedPrefix, state_.NextCandidateIndex,
                      kNextPageSize, state_.RankedShown);
    for (const std::string& word : page.words) addItem(Q(word));
    state_.NextCandidateIndex = page.next;
}

// A taken word teaches the ranking and counts the keys it saved: its letters not typed yet and
// its space, against the take's keys.
void CompletionPopup::LearnTakenWord(const QString& word, TakeKeys method, int costRow) {
    if (!state_.Learning || !state_.WordList) return;
    const std::string bytes = ToCp1251(word).bytes;
    state_.Learning->WordFinished(*state_.WordList, bytes);
    state_.Keystrokes.WordTaken(KeepLetters(bytes).size(), KeepLetters(state_.TypedPrefix).size(),
                                method, static_cast<std::size_t>(std::max(costRow, 0)));
}

// Refills in place: the rows are reused, so a key does not rebuild the list.
void CompletionPopup::SetItems(const QStringList& items) {
    messageItemShown_ = false;
    while (count() > items.size()) delete takeItem(count() - 1);
    for (int i = 0; i < items.size(); ++i) {
        if (i < count()) {
            item(i)->setText(items[i]);
        } else {
            addItem(items[i]);
        }
    }
    // Each of these repaints the list: only what is not so already.
    if (currentRow() != -1) setCurrentRow(-1);
    if (selectionModel()->hasSelection()) clearSelection();
    if (verticalScrollBar()->value() != 0) scrollToTop();
    // Laid out now rather than on the view's timer, whose layout would paint the list a second
    // time after the key's own paint.
    executeDelayedItemsLayout();
}

void CompletionPopup::ShowPopup() {
    if (!isHidden()) return;
    fitsExactly_ = true;
    show();
    raise();
}

void CompletionPopup::HidePopup() {
    hide();
}

// The text area takes the keys back: hiding a focused popup would pass them on to whatever comes
// next in the tab order. The window's focus is asked, not the application's: while a message box
// is up (or just went) the window is not active, and the popup is still its focus.
void CompletionPopup::hideEvent(QHideEvent* event) {
    QListWidget::hideEvent(event);
    if (hasFocus() || window()->focusWidget() == this) text_->setFocus();
}

void CompletionPopup::FitWidth() {
    const auto* rows = static_cast<const PopupDelegate*>(itemDelegate());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, rows->TextWidth(item(i)->text(), font()));
    const int frame = width() - viewport()->width();
    // While the popup stays open it only grows: narrowing it on every letter would make the text
    // under it repaint each time. Shown anew, it fits its words exactly.
    const int wanted = widest + rows->DigitRoom(font()) + frame + 8;
    if (fitsExactly_ || wanted > width()) {
        resize(fitsExactly_ ? wanted : std::max(wanted, width()), height());
    }
    fitsExactly_ = false;
    Move();  // the rows may be fewer or more than before: the height follows them
}

// A page of eight words or more (the list scrolls through later pages) takes the height of eight
// rows; fewer words take only their own rows, so the popup covers no more text than it must.
int CompletionPopup::WantedHeight() const {
    const int row = PopupDelegate::RowHeight(font());
    if (count() < static_cast<int>(kFirstPageSize)) return count() * row + 2 * frameWidth();
    return std::max(145, static_cast<int>(kFirstPageSize) * row + 2 * frameWidth());
}

// Where Place wants it, kept inside the text area and never over the caret's line: below it when
// its rows fit there, else above it; when neither side has room for them, on the larger side
// with fewer rows (the list scrolls). Shifted left when it would pass the right edge.
void CompletionPopup::Move() {
    const QRect area = text_->geometry();  // in the parent, as the popup's own
    const int full = WantedHeight();
    const int below = area.bottom() + 1 - wanted_.bottom();
    const int above = wanted_.top() - area.top();
    int height = full, top = wanted_.bottom();
    if (below < full) {
        if (above >= full) {
            top = wanted_.top() - full;
        } else if (above > below) {
            height = std::max(above, 0);
            top = wanted_.top() - height;
        } else {
            height = std::max(below, 0);
        }
    }
    const int left = std::max(area.left(), std::min(wanted_.left(), area.right() + 1 - width()));
    if (height != this->height()) resize(width(), height);
    move(left, top);
}

// Positions come from the text area's own layout, so nothing is measured again.
void CompletionPopup::Place(CaretPosition caret, std::string_view line) {
    const QPoint origin = text_->viewport()->mapTo(parentWidget(), QPoint(0, 0));
    const QRect caretRect = text_->cursorRect();
    const int lineTop = origin.y() + caretRect.top();
    const int top = lineTop + QFontMetrics(text_->font()).lineSpacing();
    int left = text_->x();
    if (TextHasSpace()) {
        if (const std::optional<CaretModel::Line> range = caret_.LineAt(caret.line)) {
            QTextCursor at(text_->document());
            at.setPosition(range->start +
                           static_cast<int>(PopupIndentCharacters(line, caret.column)));
            left = origin.x() + text_->cursorRect(at).left();
        }
    }
    // The rectangle's bottom edge is where the popup's top goes when it fits below the line.
    wanted_ = QRect(QPoint(left, lineTop), QPoint(left, top));
    Move();
}

// Whether the text holds a space at all, without a walk over the text on every key: one known
// space is followed through the edits (TrackSpace), and the text is searched again only after
// that space was deleted.
bool CompletionPopup::TextHasSpace() {
    if (spaceAt_ == kSpaceUnknown) {
        const QTextCursor found = text_->document()->find(QStringLiteral(" "));
        spaceAt_ = found.isNull() ? kNoSpace : found.selectionStart();
    }
    return spaceAt_ >= 0;
}

void CompletionPopup::TrackSpace(int position, int removed, int added) {
    if (spaceAt_ >= 0 && spaceAt_ < position) return;  // the text before the edit is as it was
    if (spaceAt_ >= position + removed) {
        spaceAt_ += added - removed;
        return;
    }
    if (spaceAt_ == kSpaceUnknown) return;
    // The known space went, or none was known: only the inserted text can hold a new one.
    QTextCursor inserted(text_->document());
    inserted.setPosition(position);
    inserted.setPosition(std::min(position + added, text_->document()->characterCount() - 1),
                         QTextCursor::KeepAnchor);
    const int at = inserted.selectedText().indexOf(QLatin1Char(' '));
    if (at >= 0) {
        spaceAt_ = position + at;
    } else if (spaceAt_ >= 0) {
        spaceAt_ = kSpaceUnknown;
    }
}

}  // namespace velaris
