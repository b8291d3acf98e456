// The text area's key pipeline in dictionary mode and the completion popup.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "core/completion.h"
#include "core/cp1251.h"
#include "core/typing.h"
#include "editor/popup_delegate.h"
#include "editor/t_form1.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// SavedCaret as (column, line), with the place in the text it stands for: a wrapped line can be
// laid out anew (a resize, a scroll) while the popup works, and the place follows the text.
void TForm1::RememberCaret() {
    state_.SavedCaret = caret_.Caret();
    savedPlace_ = Memo1->textCursor();
}

CaretPosition TForm1::SavedCaretNow() {
    if (!savedPlace_.isNull()) state_.SavedCaret = caret_.CaretAt(savedPlace_.position());
    return state_.SavedCaret;
}

// Installed on the application, so the window sees the keys of its text area and popup before
// they do (and the Down arrow before anything else).
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (ApplicationEvents1Message(watched, event)) return true;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (watched != Memo1 && watched != ListBox1) return false;
    FinishLoading();  // keys work on the whole text of an opened file
    auto* key = static_cast<QKeyEvent*>(event);
    const std::uint16_t code = VirtualKeyOf(*key);
    if (type == QEvent::KeyRelease) {
        // Held keys repeat their press only: one release, as the key pipeline expects.
        if (key->isAutoRepeat()) return false;
        FormKeyUp(code);
        if (watched == Memo1) Memo1KeyUp(code, key->modifiers());
        return false;
    }
    if (watched == ListBox1) {
        if ((code != 0 && code == state_.KeyExitList) ||
            (code != 0 && code == state_.KeySelectWord)) {
            ListBox1KeyDown(code);
            return true;
        }
        return false;
    }
    if (code != 0 && code == state_.KeyToList && ListBox1->isVisible()) {
        // Into the popup with the caret left where it was: the key's own move does not happen.
        RememberCaret();
        ListBox1->setFocus();
        return true;
    }
    Memo1KeyDown(code);
    const QString text = key->text();
    if (text.size() == 1 && state_.DictionaryModeOn) {
        const Cp1251Text typed = ToCp1251(text);
        Memo1KeyPress(typed.bytes.empty() ? kPlaceholder : typed.bytes[0]);
    }
    return false;
}

bool TForm1::ApplicationEvents1Message(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (receiver != Memo1 && receiver != ListBox1) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down) return false;
    if (ListBox1->isHidden()) {
        const CaretPosition caret = caret_.Caret();
        caret_.SetCaret({caret.column, caret.line + 1});  // on the last line the caret stays
        Memo1->ensureCursorVisible();
        return true;
    }
    if (ListBox1->currentRow() < 0 || ListBox1->selectedItems().isEmpty()) {
        RememberCaret();
        ListBox1->setFocus();
    }
    const int selected = ListBox1->selectedItems().isEmpty() ? -1 : ListBox1->currentRow();
    const int next = std::min(selected + 1, ListBox1->count() - 1);
    if (next >= 0) ListBox1->setCurrentRow(next);
    if (next >= 0 && next == ListBox1->count() - 2) {
        ExtendCandidates();
        FitPopupWidth();
    }
    return true;
}

void TForm1::Memo1KeyDown(std::uint16_t) {
    // Nothing here: the key that moves into the popup keeps the caret where it was, because the
    // Down arrow never reaches the text area while the popup is shown.
}

void TForm1::Memo1KeyPress(char c) {
    const TypedEffect effect = NoteTypedCharacter(state_, c);
    if (effect == TypedEffect::EndsWord || effect == TypedEffect::Punctuation) HidePopup();
    if (effect == TypedEffect::Punctuation) {
        // The sign lands where the caret (or the start of a selection it replaces) stands; the
        // place follows later edits, and stays before text typed at it before the release.
        pendingSign_ = QTextCursor(Memo1->document());
        pendingSign_.setPosition(Memo1->textCursor().selectionStart());
        pendingSign_.setKeepPositionOnInsert(true);
    }
}

// The rule of the sign typed last, at the sign's own place: a fast typist's keys overlap, so the
// caret may already stand after letters typed since, and they stay before it. The rule needs only
// the character before the sign in its paragraph, so the window's wrapping plays no part.
void TForm1::ApplyPendingSign() {
    const char sign = state_.PendingPunctuation;
    state_.PendingPunctuation = ' ';
    QTextDocument* doc = Memo1->document();
    const int at = pendingSign_.isNull() ? -1 : pendingSign_.position();
    pendingSign_ = QTextCursor();
    if (at < 0 || at >= doc->characterCount() - 1) return;
    const Cp1251Text typed = ToCp1251(QString(doc->characterAt(at)));
    if (typed.bytes.size() != 1 || typed.bytes[0] != sign) return;  // the sign is gone already
    const QTextBlock block = doc->findBlock(at);
    const int from = at > block.position() ? at - 1 : at;
    QTextCursor region(doc);
    region.setPosition(from);
    region.setPosition(at + 1, QTextCursor::KeepAnchor);
    const Cp1251Text before = ToCp1251(region.selectedText());
    SpacedLine spaced =
        ApplySpacingRule(before.bytes, state_.PendingGroup, static_cast<int>(before.bytes.size()),
                         state_.CapitalizeNext, state_.WordAfterOpeningSign);
    // A space already after the sign is the one the rule asks for.
    if (!spaced.line.empty() && spaced.line.back() == ' ' && doc->characterAt(at + 1) == ' ') {
        spaced.line.pop_back();
    }
    if (spaced.line == before.bytes) return;  // nothing to change: no edit, no undo step
    const int caret = Memo1->textCursor().position();
    region.beginEditBlock();
    region.insertText(FromCp1251(spaced.line, before.displaced));
    region.endEditBlock();
    const int shift = static_cast<int>(spaced.line.size()) - static_cast<int>(before.bytes.size());
    caret_.SetPosition(caret > at ? caret + shift : caret);
}

// Upper-cases one character by the code page's case pairs; a character the code page cannot hold
// stays as it is.
void TForm1::UpperCaseCharacterAt(int position) {
    QTextDocument* doc = Memo1->document();
    if (position < 0 || position >= doc->characterCount() - 1) return;
    const Cp1251Text typed = ToCp1251(QString(doc->characterAt(position)));
    if (typed.bytes.size() != 1 || typed.bytes[0] == kPlaceholder) return;
    const char upper = ToUpper(typed.bytes[0]);
    if (upper == typed.bytes[0]) return;  // nothing to change is no edit and no undo step
    const int caret = Memo1->textCursor().position();
    QTextCursor at(doc);
    at.setPosition(position);
    at.setPosition(position + 1, QTextCursor::KeepAnchor);
    at.beginEditBlock();
    at.insertText(FromCp1251(std::string(1, upper)));
    at.endEditBlock();
    caret_.SetPosition(caret);
}

void TForm1::Memo1KeyUp(std::uint16_t key, Qt::KeyboardModifiers) {
    if (key != 0 && key == state_.KeyToList && ListBox1->isVisible()) {
        RememberCaret();
        ListBox1->setFocus();
    }
    if (!state_.DictionaryModeOn) return;

    // The first letter of the document is a capital.
    if (Memo1->document()->characterCount() == 2) UpperCaseCharacterAt(0);

    if (state_.PendingPunctuation != ' ') ApplyPendingSign();

    // The caret's line, taken once for the placement and the fragment.
    const bool armed = state_.CompletionArmed;
    if (!armed && ListBox1->isHidden()) return;  // a hidden popup is placed when it shows again
    const CaretPosition caret = caret_.Caret();
    const Cp1251Text line = ToCp1251(caret_.LineText(caret.line));
    PlacePopup(caret, line.bytes);
    if (!armed) return;

    ShowPopup();
    state_.TypedPrefix = WordAtCaret(line.bytes, caret.column);
    if (state_.CapitalizeNext) {
        UpperCaseCharacterAt(Memo1->textCursor().position() - 1);  // the letter just typed
        state_.TypedPrefix = ToUpper(state_.TypedPrefix);
        state_.CapitalizeNext = false;
    }
    if (state_.TypedPrefix.empty()) {
        HidePopup();
        return;
    }
    if (state_.TypedPrefix.size() == 1 && !IsLetter(state_.TypedPrefix[0])) return;

    const std::optional<std::size_t> first =
        state_.WordList ? FindFirstMatch(*state_.WordList, state_.TypedPrefix) : std::nullopt;
    if (!first) {
        SetPopupItems({U("Можно добавить!")});
        messageItemShown_ = true;
        FitPopupWidth();  // the message is as wide as its text, like the words
        return;
    }
    const CandidatePageResult page =
        CandidatePage(*state_.WordList, state_.TypedPrefix, *first, kFirstPageSize);
    state_.NextCandidateIndex = page.next;
    QStringList words;
    for (const std::string& word : page.words) words << Q(word);
    SetPopupItems(words);
    FitPopupWidth();
}

void TForm1::ListBox1KeyDown(std::uint16_t key) {
    if (key == state_.KeyExitList) {
        caret_.SetCaret(SavedCaretNow());
        Memo1->setFocus();
    }
    if (key == state_.KeySelectWord && !ListBox1->selectedItems().isEmpty()) TakeSelectedWord();
}

void TForm1::ListBox1MouseDown(QListWidgetItem* item) {
    if (!(QApplication::mouseButtons() & Qt::LeftButton) || !item) return;
    if (ListBox1->isVisible() && !ListBox1->selectedItems().isEmpty()) {
        RememberCaret();
        TakeSelectedWord();
    }
}

void TForm1::TakeSelectedWord() {
    FinishLoading();
    // A message item is not a word: it stays in the popup and nothing reaches the text.
    if (messageItemShown_) return;
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return;
    HidePopup();
    const QString word = selected.front()->text();
    const int lineNumber = SavedCaretNow().line;
    const std::optional<CaretModel::Line> range = caret_.LineAt(lineNumber);
    if (!range) return;
    const Cp1251Text line = ToCp1251(caret_.LineText(lineNumber));
    const WordSplice splice =
        PlaceWordInLine(line.bytes, state_.SavedCaret.column, state_.TypedPrefix.size(),
                        static_cast<std::size_t>(word.size()), state_.WordAfterOpeningSign);
    caret_.ReplaceInLine(lineNumber, static_cast<int>(splice.start),
                         static_cast<int>(splice.removed), word + QLatin1Char(' '));
    state_.TypedPrefix.clear();
    state_.WordAfterOpeningSign = false;  // the word after the sign is this one, now taken
    caret_.SetPosition(range->start + splice.column);
    RememberCaret();
    Memo1->setFocus();
}

void TForm1::ExtendCandidates() {
    if (!state_.WordList || messageItemShown_) return;
    const CandidatePageResult page = CandidatePage(*state_.WordList, state_.TypedPrefix,
                                                   state_.NextCandidateIndex, kNextPageSize);
    for (const std::string& word : page.words) ListBox1->addItem(Q(word));
    state_.NextCandidateIndex = page.next;
}

// Refills the popup in place: its rows are reused, so a key does not rebuild the list.
void TForm1::SetPopupItems(const QStringList& items) {
    messageItemShown_ = false;
    while (ListBox1->count() > items.size()) delete ListBox1->takeItem(ListBox1->count() - 1);
    for (int i = 0; i < items.size(); ++i) {
        if (i < ListBox1->count()) {
            ListBox1->item(i)->setText(items[i]);
        } else {
            ListBox1->addItem(items[i]);
        }
    }
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
    ListBox1->scrollToTop();
}

void TForm1::ShowPopup() {
    if (!ListBox1->isHidden()) return;
    popupFitsExactly_ = true;
    ListBox1->show();
    ListBox1->raise();
}

void TForm1::FitPopupWidth() {
    const auto* rows = static_cast<const PopupDelegate*>(ListBox1->itemDelegate());
    int widest = 0;
    for (int i = 0; i < ListBox1->count(); ++i) {
        widest = std::max(widest, rows->TextWidth(ListBox1->item(i)->text(), ListBox1->font()));
    }
    const int frame = ListBox1->width() - ListBox1->viewport()->width();
    // Eight rows fit without a scroll bar, whatever the list's font.
    const int height =
        std::max(145, 8 * PopupDelegate::RowHeight(ListBox1->font()) + 2 * ListBox1->frameWidth());
    // While the popup stays open it only grows: narrowing it on every letter would make the text
    // under it repaint each time. Shown anew, it fits its words exactly.
    const int width = widest + frame + 8;
    if (popupFitsExactly_ || width > ListBox1->width() || height != ListBox1->height()) {
        ListBox1->resize(popupFitsExactly_ ? width : std::max(width, ListBox1->width()), height);
        MovePopup();
    }
    popupFitsExactly_ = false;
}

// Where PlacePopup wants it, kept inside the text area: above the caret's line when there is no
// room below it, shifted left when it would pass the right edge.
void TForm1::MovePopup() {
    const QRect area = Memo1->geometry();  // in the client area, as the popup's own
    const QSize size = ListBox1->size();
    int left =
        std::max(area.left(), std::min(popupWanted_.left(), area.right() + 1 - size.width()));
    int top = popupWanted_.bottom();
    if (top + size.height() > area.bottom() + 1) {
        top = popupWanted_.top() - size.height() >= area.top()
                  ? popupWanted_.top() - size.height()
                  : std::max(area.top(), area.bottom() + 1 - size.height());
    }
    ListBox1->move(left, top);
}

// The text area takes the keys back: hiding a focused popup would pass them on to whatever comes
// next in the tab order.
void TForm1::HidePopup() {
    if (ListBox1->hasFocus()) Memo1->setFocus();
    ListBox1->hide();
}

// Under the caret's line, left where the word being typed begins. Positions come from the text
// area's own layout, so nothing is measured again.
void TForm1::PlacePopup(CaretPosition caret, std::string_view line) {
    const QPoint origin = Memo1->viewport()->mapTo(centralWidget(), QPoint(0, 0));
    const QRect caretRect = Memo1->cursorRect();
    const int lineTop = origin.y() + caretRect.top();
    const int top = lineTop + QFontMetrics(Memo1->font()).lineSpacing();
    int left = Memo1->x();
    if (TextHasSpace()) {
        if (const std::optional<CaretModel::Line> range = caret_.LineAt(caret.line)) {
            QTextCursor at(Memo1->document());
            at.setPosition(range->start +
                           static_cast<int>(PopupIndentCharacters(line, caret.column)));
            left = origin.x() + Memo1->cursorRect(at).left();
        }
    }
    // The rectangle's bottom edge is where the popup's top goes when it fits below the line.
    popupWanted_ = QRect(QPoint(left, lineTop), QPoint(left, top));
    MovePopup();
}

// Whether the text holds a space at all, without a walk over the text on every key: one known
// space is followed through the edits (TrackSpace), and the text is searched again only after
// that space was deleted.
bool TForm1::TextHasSpace() {
    if (spaceAt_ == kSpaceUnknown) {
        const QTextCursor found = Memo1->document()->find(QStringLiteral(" "));
        spaceAt_ = found.isNull() ? kNoSpace : found.selectionStart();
    }
    return spaceAt_ >= 0;
}

void TForm1::TrackSpace(int position, int removed, int added) {
    if (spaceAt_ >= 0 && spaceAt_ < position) return;  // the text before the edit is as it was
    if (spaceAt_ >= position + removed) {
        spaceAt_ += added - removed;
        return;
    }
    if (spaceAt_ == kSpaceUnknown) return;
    // The known space went, or none was known: only the inserted text can hold a new one.
    QTextCursor inserted(Memo1->document());
    inserted.setPosition(position);
    inserted.setPosition(std::min(position + added, Memo1->document()->characterCount() - 1),
                         QTextCursor::KeepAnchor);
    const int at = inserted.selectedText().indexOf(QLatin1Char(' '));
    if (at >= 0) {
        spaceAt_ = position + at;
    } else if (spaceAt_ >= 0) {
        spaceAt_ = kSpaceUnknown;
    }
}

}  // namespace velaris
