// Find and replace in the main window: the bar under the text area and its menu items.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "core/typing/hotkey_use.h"
#include "editor/client_area.h"
#include "editor/completion_popup.h"
#include "editor/document_session.h"
#include "editor/find_bar.h"
#include "editor/t_form1.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

// F3's code, two past F1's; Shift is not part of the code, so Find next and Find previous both
// check this same key.
constexpr std::uint16_t kVkF3 = kVkF1 + 2;

struct FindItem {
    const char* name;
    const char* caption;
    const char* shortcut;
    std::uint16_t code;  // the shortcut's key
};
// Each item's name is the object name of its menu action, which UpdateFindShortcuts looks up; the
// two F3 items share one code, so a hotkey on F3 takes both shortcuts away.
const FindItem kFindItems[] = {
    {"NFind", "&Найти и заменить…", "Ctrl+H", 'H'},
    {"NFindNext", "Найти &далее", "F3", kVkF3},
    {"NFindPrevious", "Найти &ранее", "Shift+F3", kVkF3},
};

}  // namespace

void TForm1::BuildFindBar() {
    FindBar1 = new FindBar(Memo1, client_);
    client_->SetFindBar(FindBar1);
    connect(FindBar1, &FindBar::Notice, this,
            [this](const QString& text) { Notice(NoticeKind::Search, text); });
    // A match selected is a caret put elsewhere by the user: nothing typed before still waits.
    connect(FindBar1, &FindBar::CaretMoved, this, [this] {
        pipeline_->CaretMovedByUser();
        ListBox1->HidePopup();
        state_.CompletionArmed = false;
    });
    QAction* find = menuBar()->findChild<QAction*>("NFind");
    // The separator goes into N7's menu right above the find item.
    menuBar()->findChild<QMenu*>("N7")->insertSeparator(find);
}

void TForm1::UpdateFindShortcuts() {
    for (const FindItem& item : kFindItems) {
        QAction* action = menuBar()->findChild<QAction*>(item.name);
        const QKeySequence shortcut(QString::fromLatin1(item.shortcut));
        // When a hotkey uses the item's key, the action gets no shortcut, so the key reaches the
        // hotkey instead. The caption then names the shortcut and that hotkey, e.g. "Найти &далее
        // (F3 занята: …)"; with no such hotkey, the caption and shortcut go back to the plain
        // ones.
        const std::optional<std::string> hotkey = HotkeyUsing(state_, item.code);
        action->setShortcut(hotkey ? QKeySequence() : shortcut);
        action->setText(hotkey
                            ? U("%1 (%2 занята: %3)")
                                  .arg(U(item.caption), shortcut.toString(QKeySequence::NativeText),
                                       QString::fromStdString(*hotkey))
                            : U(item.caption));
    }
}

void TForm1::NFindClick() {
    ListBox1->HidePopup();
    FindBar1->Open();
}

void TForm1::NFindNextClick() {
    FindBar1->FindNext();
}

void TForm1::NFindPreviousClick() {
    FindBar1->FindPrevious();
}

}  // namespace velaris
