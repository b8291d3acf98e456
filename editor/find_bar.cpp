/*
 * The find-and-replace bar builds its fields, option boxes and buttons once in the constructor,
 * then stays hidden until Open. Every command reads the search field and both check boxes through
 * Matcher, and search_, a DocumentSearch over the text area's document, walks the document. The
 * bar itself only moves the text area's selection to a result and reports through the Notice and
 * CaretMoved signals. Find, Replace and ReplaceAll all pass ReadyToSearch first, which opens the
 * bar instead when the search field is empty. ShowFindShortcuts is separate: it fits the menu's
 * find shortcuts to the hotkeys held in the shared state.
 */
#include "editor/find_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "core/typing/hotkey_use.h"
#include "platform/application.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {

// search_ is built on the document that `text` holds when the bar is made, so `text` must be
// non-null here.
FindBar::FindBar(QPlainTextEdit* text, QWidget* parent)
    : QFrame(parent), text_(text), search_(text->document()) {
    setObjectName("FindBar");
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(U("Поиск и замена"));

    auto lineEdit = [this](const char* name, const char* accessible) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(U(accessible));
        // Each field sends its events through eventFilter, which turns Enter into Find or Replace.
        edit->installEventFilter(this);
        return edit;
    };
    EFind = lineEdit("EFind", "Найти");
    EReplace = lineEdit("EReplace", "Заменить на");
    auto label = [this](const char* caption, QLineEdit* buddy) {
        auto* l = new QLabel(U(caption), this);
        l->setBuddy(buddy);
        return l;
    };
    auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(U(caption), this);
        box->setObjectName(name);
        box->setAccessibleName(U(caption));
        box->setFocusPolicy(Qt::TabFocus);  // a click leaves the keys in the field
        return box;
    };
    ChMatchCase = check("ChMatchCase", "С учётом регистра");
    ChWholeWord = check("ChWholeWord", "Слово целиком");
    auto toolButton = [this](const char* name, const char* hint, QStyle::StandardPixmap icon,
                             void (FindBar::*command)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(U(hint));
        b->setAccessibleName(U(hint));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);  // as the window's tool buttons
        // `command` is a member pointer, so one lambda serves every button, and the call goes
        // through Reported as eventFilter's does.
        connect(b, &QToolButton::clicked, this, Reported([this, command] { (this->*command)(); }));
        return b;
    };
    auto button = [this](const char* name, const char* caption, void (FindBar::*command)()) {
        auto* b = new QPushButton(U(caption), this);
        b->setObjectName(name);
        b->setAccessibleName(U(caption));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, Reported([this, command] { (this->*command)(); }));
        return b;
    };

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(3);
    grid->addWidget(label("&Найти:", EFind), 0, 0);
    grid->addWidget(EFind, 0, 1);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(
        toolButton("BFindPrevious", "Найти ранее", QStyle::SP_ArrowUp, &FindBar::FindPrevious));
    findRow->addWidget(
        toolButton("BFindNext", "Найти далее", QStyle::SP_ArrowDown, &FindBar::FindNext));
    findRow->addWidget(ChMatchCase);
    findRow->addWidget(ChWholeWord);
    findRow->addStretch();
    findRow->addWidget(toolButton("BCloseFind", "Закрыть панель поиска (Esc)",
                                  QStyle::SP_TitleBarCloseButton, &FindBar::Close));
    grid->addLayout(findRow, 0, 2);
    grid->addWidget(label("&Заменить на:", EReplace), 1, 0);
    grid->addWidget(EReplace, 1, 1);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(button("BReplace", "Заменить", &FindBar::Replace));
    replaceRow->addWidget(button("BReplaceAll", "Заменить все", &FindBar::ReplaceAll));
    replaceRow->addStretch();
    grid->addLayout(replaceRow, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // With this context Esc closes the bar only while the focus is in the bar or one of its
    // children. An Esc pressed in the text area is left alone.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::Close);

    // The match found stays in view as selected while the keys are in the bar.
    QPalette palette = text_->palette();
    // The palette is set on the text area itself, so the inactive highlight keeps the active
    // colours even while the bar is hidden.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    text_->setPalette(palette);
    // Open is the only code here that shows the bar.
    hide();
}

void FindBar::Open() {
    const QTextCursor cursor = text_->textCursor();
    if (cursor.hasSelection()) {
        const QString selected = cursor.selectedText();
        // A selection spanning lines holds these separators in selectedText. Such text is not
        // copied, and the field keeps its earlier text.
        if (!selected.contains(QChar::ParagraphSeparator) &&
            !selected.contains(QChar::LineSeparator)) {
            EFind->setText(selected);
        }
    }
    show();
    EFind->setFocus();
    // Selecting the old text lets the first key typed replace it.
    EFind->selectAll();
}

void FindBar::Close() {
    hide();
    text_->setFocus();
}

void FindBar::FindNext() {
    Find(true);
}

void FindBar::FindPrevious() {
    Find(false);
}

TextMatcher FindBar::Matcher() const {
    const QString pattern = EFind->text();
    return TextMatcher({QStringView(pattern).utf16(), static_cast<std::size_t>(pattern.size())},
                       {ChMatchCase->isChecked(), ChWholeWord->isChecked()});
}

// With nothing to look for the bar opens instead; otherwise what the keys left pending is
// settled first.
bool FindBar::ReadyToSearch() {
    if (EFind->text().isEmpty()) {
        Open();
        // A menu Find with an empty field only opens the bar and says nothing in the status bar.
        return false;
    }
    return true;
}

bool FindBar::Find(bool forward) {
    if (!ReadyToSearch()) return false;
    const QTextCursor caret = text_->textCursor();
    // Forward starts after the selection and backward before it, so the match selected now is
    // skipped. For example, with 10..15 selected, forward looks from 15 and backward from 10.
    const auto match =
        search_.Find(Matcher(), forward ? caret.selectionEnd() : caret.selectionStart(), forward);
    if (!match) {
        Tell(U("Не найдено: «%1»").arg(EFind->text()));
        return false;
    }
    // The anchor goes to the match's start and the caret to its end.
    QTextCursor selection(text_->document());
    selection.setPosition(match->start);
    selection.setPosition(match->end, QTextCursor::KeepAnchor);
    text_->setTextCursor(selection);
    text_->ensureCursorVisible();
    emit CaretMoved();
    // An empty text clears an earlier notice, for example a wrap message or a "not found".
    Tell(!match->wrapped ? QString()
         : forward       ? U("Поиск продолжен с начала документа")
                         : U("Поиск продолжен с конца документа"));
    return true;
}

void FindBar::Replace() {
    // A read-only text area makes Replace and ReplaceAll do nothing, not even a search.
    if (!ReadyToSearch() || text_->isReadOnly()) return;
    const QTextCursor caret = text_->textCursor();
    // Only a selection that is exactly a match for the current pattern and options is replaced.
    // Otherwise the click only finds the next match, so a first click selects and a second one
    // replaces.
    if (search_.IsMatch(Matcher(), caret.selectionStart(), caret.selectionEnd())) {
        const int end =
            search_.Replace(caret.selectionStart(), caret.selectionEnd(), EReplace->text());
        QTextCursor after(text_->document());
        // The caret goes after the inserted text, so the Find below starts there and never matches
        // inside the replacement.
        after.setPosition(end);
        text_->setTextCursor(after);
        emit CaretMoved();
    }
    Find(true);
}

void FindBar::ReplaceAll() {
    if (!ReadyToSearch() || text_->isReadOnly()) return;
    const int count = search_.ReplaceAll(Matcher(), EReplace->text());
    if (count > 0) emit CaretMoved();
    // A count of 0 is still told.
    Tell(U("Заменено: %1").arg(count));
}

void FindBar::Tell(const QString& text) {
    // An empty notice is sent only right after a non-empty one. For example, Tell("x") sends and
    // sets told_; then Tell("") sends an empty notice and clears it; a further Tell("") sends
    // nothing.
    if (text.isEmpty() && !told_) return;
    told_ = !text.isEmpty();
    emit Notice(text);
}

// Enter finds (Shift+Enter backwards) in the search field and replaces in the replacement's.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Enter and Return presses are taken; every other event returns false and goes on to the
    // field.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    Reported([this, watched, key] {
        if (watched == EReplace) {
            Replace();
        } else {
            Find(!(key->modifiers() & Qt::ShiftModifier));
        }
    })();
    // Returning true keeps the Enter from reaching the QLineEdit.
    return true;
}

namespace {

// F3's key code counted on from F1's.
constexpr std::uint16_t kVkF3 = kVkF1 + 2;

struct FindItem {
    const char* name;
    const char* caption;
    const char* shortcut;
    std::uint16_t code;  // the shortcut's key
};
// Both F3 items carry the same code, since Shift is not part of `code`. A hotkey on F3 therefore
// takes the shortcut from both of them.
const FindItem kFindItems[] = {
    {"NFind", "&Найти и заменить…", "Ctrl+H", 'H'},
    {"NFindNext", "Найти &далее", "F3", kVkF3},
    {"NFindPrevious", "Найти &ранее", "Shift+F3", kVkF3},
};

}  // namespace

void ShowFindShortcuts(QMenuBar* menus, const SharedState& state) {
    for (const FindItem& item : kFindItems) {
        // Each action is looked up by object name and used without a check, so the menus must
        // already hold actions with these names.
        QAction* action = menus->findChild<QAction*>(item.name);
        const QKeySequence shortcut(QString::fromLatin1(item.shortcut));
        const std::optional<std::string> hotkey = HotkeyUsing(state, item.code);
        // An empty key sequence drops the menu's shortcut so the hotkey gets the key. The item's
        // text then names the shortcut in native form and the hotkey holding it.
        action->setShortcut(hotkey ? QKeySequence() : shortcut);
        action->setText(hotkey
                            ? U("%1 (%2 занята: %3)")
                                  .arg(U(item.caption), shortcut.toString(QKeySequence::NativeText),
                                       QString::fromStdString(*hotkey))
                            : U(item.caption));
    }
}

}  // namespace velaris
