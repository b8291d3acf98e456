#include "editor/completion_popup.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

#include "core/dictionary/completion.h"
#include "core/text/cp1251.h"
#include "core/typing/typing.h"
#include "editor/caret_model.h"
#include "editor/popup_accessible.h"
#include "platform/text_codec.h"

namespace velaris {

CompletionPopup::CompletionPopup(SharedState& state, QPlainTextEdit* text, CaretModel& caret,
                                 QWidget* parent)
    // The factory first: with a screen reader on, the first event about the popup (its name, its
    // scroll bar) makes and keeps its interface.
    : QWidget(WithPopupAccessibility(parent)),
      state_(state),
      text_(text),
      caret_(caret),
      bar_(new QScrollBar(this)) {
    setObjectName("ListBox1");
    setAccessibleName(QString::fromUtf8("Подсказка"));
    setGeometry(216, 78, 33, 145);
    setFocusPolicy(Qt::StrongFocus);
    QPalette listPalette = palette();
    listPalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));  // 8454143: light yellow
    setPalette(listPalette);
    bar_->setObjectName("ListBox1Scroll");
    bar_->setAccessibleName(QString::fromUtf8("Прокрутка подсказки"));
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->hide();
    connect(bar_, &QScrollBar::valueChanged, this, &CompletionPopup::SetTop);
    hide();
    connect(text->document(), &QTextDocument::contentsChange, this,
            &CompletionPopup::TextChanged);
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
    if (!QAccessible::isActive() || current_ < 0 || !hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current_);
    QAccessible::updateAccessibility(&event);
}

void CompletionPopup::MoveDown() {
    if (current_ < 0 || !HasSelection()) EnterFromText();
    const int selected = HasSelection() ? current_ : -1;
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
    words.reserve(static_cast<qsizetype>(page.words.size()));
    for (const std::string& word : page.words) words << Q(word);
    SetItems(words);
    FitWidth();
}

void CompletionPopup::ListBox1KeyDown(std::uint16_t key) {
    if (key == state_.KeyExitList) {
        caret_.SetCaret(SavedCaretNow());
        text_->setFocus();
    }
    if (key == state_.KeySelectWord && HasSelection()) TakeSelectedWord();
}

void CompletionPopup::ListBox1MouseDown(int row, Qt::MouseButton button) {
    if (button != Qt::LeftButton || row < 0) return;
    if (isVisible() && HasSelection()) {
        RememberCaret();
        TakeSelectedWord();
    }
}

void CompletionPopup::TakeSelectedWord() {
    // A message item is not a word: it stays in the popup and nothing reaches the text.
    if (messageItemShown_ || !HasSelection()) return;
    TakeWord(current_, TakeKeys::Arrows, current_);
}

void CompletionPopup::TakeWord(int row, TakeKeys method, int costRow) {
    HidePopup();
    const QString word = Word(row);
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
    const int index = top_ + row;
    if (index >= count()) return false;
    RememberCaret();
    setCurrentRow(index);
    TakeWord(index, method, row);
    return true;
}

QString CompletionPopup::FirstWord() const {
    return messageItemShown_ || words_.isEmpty() ? QString() : words_.front();
}

void CompletionPopup::ShowRowDigits(bool on) {
    if (rows_.ShowsRowDigits() == on) return;
    rows_.ShowRowDigits(on);
    fitsExactly_ = true;
    if (isVisible()) FitWidth();
    update();
}

void CompletionPopup::ExtendCandidates() {
    if (!state_.WordList || messageItemShown_) return;
    const CandidatePageResult page =
        CandidatePage(*state_.WordList, state_.TypedPrefix, state_.NextCandidateIndex,
                      kNextPageSize, state_.RankedShown);
    state_.NextCandidateIndex = page.next;
    if (page.words.empty()) return;
    const int before = count();
    for (const std::string& word : page.words) words_ << Q(word);
    UpdateScrollBar();
    for (int row = before; row < count(); ++row) UpdateRow(row);
    NotifyRowsAdded(this, before, count());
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

// Refilled in place: only the rows whose words differ are repainted.
void CompletionPopup::SetItems(const QStringList& items) {
    messageItemShown_ = false;
    const int before = count();
    const bool wasSelected = HasSelection();
    const int wasCurrent = current_;
    current_ = -1;
    selected_ = false;
    search_.clear();
    if (top_ != 0) {
        top_ = 0;
        update();
    } else {
        const int rows = std::max(before, static_cast<int>(items.size()));
        for (int row = 0; row < rows; ++row) {
            if (row >= before || row >= items.size() || words_[row] != items[row]) UpdateRow(row);
        }
        if (wasSelected || wasCurrent >= 0) UpdateRow(wasCurrent);
    }
    if (QAccessible::isActive()) {
        for (int row = 0; row < std::min(before, static_cast<int>(items.size())); ++row) {
            if (words_[row] != items[row]) NotifyRowNamed(this, row);
        }
    }
    words_ = items;
    UpdateScrollBar();
    if (QAccessible::isActive() && count() > before) NotifyRowsAdded(this, before, count());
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
    QWidget::hideEvent(event);
    placed_ = Placed{};  // shown again, it measures its place anew
    if (hasFocus() || window()->focusWidget() == this) text_->setFocus();
}

void CompletionPopup::FitWidth() {
    int widest = 0;
    for (const QString& word : std::as_const(words_)) {
        widest = std::max(widest, rows_.TextWidth(word, font()));
    }
    const int frame = width() - RowArea().width();
    // While the popup stays open it only grows: narrowing it on every letter would make the text
    // under it repaint each time. Shown anew, it fits its words exactly.
    const int wanted = widest + 2 * PopupRows::kPadding + rows_.DigitRoom(font()) + frame + 8;
    if (fitsExactly_ || wanted > width()) {
        const int newWidth = fitsExactly_ ? wanted : std::max(wanted, width());
        if (newWidth != width()) resize(newWidth, height());
    }
    fitsExactly_ = false;
    Move();  // the rows may be fewer or more than before: the height follows them
}

int CompletionPopup::RowHeight() const {
    return PopupRows::RowHeight(font());
}

// A page of eight words or more (the list scrolls through later pages) takes the height of eight
// rows; fewer words take only their own rows, so the popup covers no more text than it must.
int CompletionPopup::WantedHeight() const {
    const int row = RowHeight();
    if (count() < static_cast<int>(kFirstPageSize)) return count() * row + 2 * kFrame;
    return std::max(145, static_cast<int>(kFirstPageSize) * row + 2 * kFrame);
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
    const QRect place(left, top, width(), height);
    if (place != geometry()) setGeometry(place);
}

// Positions come from the text area's own layout. While the caret stays on the same line with
// the word's start where it was, and nothing before that start changed, the place is the same.
void CompletionPopup::Place(CaretPosition caret, int indent) {
    const QPoint origin = text_->viewport()->mapTo(parentWidget(), QPoint(0, 0));
    const QRect caretRect = text_->cursorRect();
    const Placed now{caret.line, indent, caretRect.top(), origin, TextHasSpace()};
    if (now == placed_) {
        Move();  // the text area may have been resized under it
        return;
    }
    placed_ = now;
    const int lineTop = origin.y() + caretRect.top();
    const int top = lineTop + QFontMetrics(text_->font()).lineSpacing();
    int left = text_->x();
    placedAt_ = -1;
    if (now.space) {
        if (const std::optional<CaretModel::Line> range = caret_.LineAt(caret.line)) {
            QTextCursor at(text_->document());
            placedAt_ = range->start + indent;
            at.setPosition(placedAt_);
            left = origin.x() + text_->cursorRect(at).left();
        }
    }
    // The rectangle's bottom edge is where the popup's top goes when it fits below the line.
    wanted_ = QRect(QPoint(left, lineTop), QPoint(left, top));
    Move();
}

// Whether the text holds a space at all, without a walk over the text on every key: one known
// space is followed through the edits, and the text is searched again only after that space was
// deleted.
bool CompletionPopup::TextHasSpace() {
    if (spaceAt_ == kSpaceUnknown) {
        const QTextCursor found = text_->document()->find(QStringLiteral(" "));
        spaceAt_ = found.isNull() ? kNoSpace : found.selectionStart();
    }
    return spaceAt_ >= 0;
}

void CompletionPopup::TextChanged(int position, int removed, int added) {
    // An edit up to the indent's place moves it.
    if (position <= placedAt_) placed_ = Placed{};
    if (spaceAt_ >= 0 && spaceAt_ < position) return;  // the text before the edit is as it was
    if (spaceAt_ >= position + removed) {
        spaceAt_ += added - removed;
        return;
    }
    if (spaceAt_ == kSpaceUnknown) return;
    // The known space went, or none was known: only the inserted text can hold a new one.
    QTextDocument* document = text_->document();
    const int end = std::min(position + added, document->characterCount() - 1);
    int at = -1;
    for (int i = position; i < end && at < 0; ++i) {
        if (document->characterAt(i) == QLatin1Char(' ')) at = i;
    }
    if (at >= 0) {
        spaceAt_ = at;
    } else if (spaceAt_ >= 0) {
        spaceAt_ = kSpaceUnknown;
    }
}

// Rows and their painting.

QRect CompletionPopup::RowArea() const {
    QRect area = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    if (!bar_->isHidden()) area.setRight(bar_->x() - 1);
    return area;
}

QRect CompletionPopup::RowRect(int row) const {
    const QRect area = RowArea();
    const int height = RowHeight();
    return QRect(area.left(), area.top() + (row - top_) * height, area.width(), height);
}

int CompletionPopup::RowsInView() const {
    return std::max(1, RowArea().height() / std::max(RowHeight(), 1));
}

int CompletionPopup::RowAt(QPoint point) const {
    const QRect area = RowArea();
    if (!area.contains(point)) return -1;
    const int row = top_ + (point.y() - area.top()) / std::max(RowHeight(), 1);
    return row < count() ? row : -1;
}

void CompletionPopup::UpdateRow(int row) {
    if (row < top_ || isHidden()) return;
    const QRect rowRect = RowRect(row);
    if (rowRect.top() > height()) return;
    update(rowRect);
}

void CompletionPopup::SetTop(int top) {
    top = std::clamp(top, 0, std::max(0, count() - RowsInView()));
    if (top == top_) return;
    top_ = top;
    if (bar_->value() != top_) bar_->setValue(top_);
    update();
}

// A scroll bar only while the rows outnumber those in view, as a list scrolls a row at a time.
void CompletionPopup::UpdateScrollBar() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
    const int inside = height() - 2 * kFrame;
    const int fit = std::max(1, inside / std::max(RowHeight(), 1));
    const bool needed = count() > fit;
    if (needed) {
        const QRect place(width() - kFrame - extent, kFrame, extent, inside);
        if (bar_->geometry() != place) bar_->setGeometry(place);
        bar_->setRange(0, count() - fit);
        bar_->setPageStep(fit);
        if (bar_->isHidden()) {
            bar_->show();
            update();
        }
    } else if (!bar_->isHidden()) {
        bar_->hide();
        update();
    }
    if (bar_->value() != top_) bar_->setValue(top_);
}

void CompletionPopup::resizeEvent(QResizeEvent*) {
    UpdateScrollBar();
    SetTop(top_);
}

void CompletionPopup::changeEvent(QEvent* event) {
    // The pictures follow the palette and the font on their next paint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        UpdateScrollBar();
        update();
    }
    QWidget::changeEvent(event);
}

// Its own ground and frame: nothing under it is cut out of the text area's painting.
void CompletionPopup::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect area = RowArea();
    const QRect dirty = event->rect();
    const int height = RowHeight();
    const int first = top_ + std::max(0, (dirty.top() - area.top()) / std::max(height, 1));
    int paintedTo = area.top();
    // One clip for all rows: a long word or a row cut by the bottom stays inside the frame.
    painter.setClipRect(area);
    for (int row = first; row < count(); ++row) {
        const QRect rowRect = RowRect(row);
        if (rowRect.top() > dirty.bottom() || rowRect.top() > area.bottom()) break;
        const bool selected = HasSelection() && row == current_;
        if (!selected) painter.fillRect(rowRect, colours.base());
        // A message is no word to take: it shows no Alt+digit.
        const int inView = messageItemShown_ ? -1 : row - top_;
        rows_.Paint(&painter, rowRect, words_[row], selected, inView, colours, font());
        paintedTo = rowRect.bottom() + 1;
    }
    painter.setClipping(false);
    paintedTo = std::max(paintedTo, std::min(dirty.top(), area.bottom() + 1));
    if (paintedTo <= area.bottom()) {
        painter.fillRect(QRect(area.left(), paintedTo, area.width(), area.bottom() + 1 - paintedTo),
                         colours.base());
    }
    if (!bar_->isHidden()) {
        painter.fillRect(QRect(area.right() + 1, kFrame, width() - kFrame - area.right() - 1,
                               this->height() - 2 * kFrame),
                         colours.window());
    }
    // In the words' ink: the frame stands against the text area's paper in a dark theme too.
    // Four filled lines: a stroked rectangle costs the raster engine several times as much.
    const QColor ink = colours.text().color();
    const int w = width(), h = this->height();
    painter.fillRect(QRect(0, 0, w, 1), ink);
    painter.fillRect(QRect(0, h - 1, w, 1), ink);
    painter.fillRect(QRect(0, 1, 1, h - 2), ink);
    painter.fillRect(QRect(w - 1, 1, 1, h - 2), ink);
}

// Selection and keys.

void CompletionPopup::setCurrentRow(int row) {
    SetCurrent(row, row >= 0);
}

void CompletionPopup::SetCurrent(int row, bool selected) {
    if (row >= count()) row = -1;
    if (row == current_ && selected == selected_) return;
    const int was = current_;
    current_ = row;
    selected_ = selected && row >= 0;
    UpdateRow(was);
    if (row >= 0) {
        const int fit = RowsInView();
        if (row < top_) SetTop(row);
        if (row >= top_ + fit) SetTop(row - fit + 1);
        UpdateRow(row);
    }
    if (row != was) AnnounceCurrentWord();
    if (QAccessible::isActive() && row >= 0) {
        QAccessibleEvent event(this, QAccessible::Selection);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

// Like a list: in without the mouse, it stands on its first row, not selected yet.
void CompletionPopup::focusInEvent(QFocusEvent* event) {
    if (current_ < 0 && count() > 0 && event->reason() != Qt::MouseFocusReason) SetCurrent(0, false);
    UpdateRow(current_);
    QWidget::focusInEvent(event);
}

void CompletionPopup::focusOutEvent(QFocusEvent* event) {
    UpdateRow(current_);
    QWidget::focusOutEvent(event);
}

void CompletionPopup::keyPressEvent(QKeyEvent* event) {
    const int last = count() - 1;
    const int fit = RowsInView();
    int row = -2;
    switch (event->key()) {
    case Qt::Key_Up: row = std::max(current_ - 1, 0); break;
    case Qt::Key_Down: row = std::min(current_ + 1, last); break;
    case Qt::Key_PageUp: row = std::max(current_ - fit + 1, 0); break;
    case Qt::Key_PageDown: row = std::min(std::max(current_, 0) + fit - 1, last); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    default: break;
    }
    if (row != -2) {
        if (last >= 0) setCurrentRow(row);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::NoModifier && !event->text().isEmpty() && event->text()[0].isPrint()) {
        SearchAhead(event->text());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Letters typed in the list go to the first word from the current one that begins with them,
// as in any list; after a pause they start a new search.
void CompletionPopup::SearchAhead(const QString& text) {
    const bool more = searchTime_.isValid() &&
                      searchTime_.elapsed() < QApplication::keyboardInputInterval();
    searchTime_.start();
    search_ = more ? search_ + text : text;
    const int rows = count();
    const int from = std::max(current_, 0) + (more ? 0 : 1);
    for (int i = 0; i < rows; ++i) {
        const int row = (from + i) % rows;
        if (words_[row].startsWith(search_, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            return;
        }
    }
}

// A press on a row selects it; the left button takes it.
void CompletionPopup::mousePressEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row < 0) return;
    setCurrentRow(row);
    ListBox1MouseDown(row, event->button());
}

void CompletionPopup::wheelEvent(QWheelEvent* event) {
    if (bar_->isHidden()) {
        event->ignore();
        return;
    }
    QApplication::sendEvent(bar_, event);
}

}  // namespace velaris
