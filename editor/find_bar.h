#pragma once
// The find and replace bar under the text area: the text to find, its replacement, the two
// options and the commands. Matching is core's TextMatcher and the walk over the document
// DocumentSearch's; the bar only reads its fields and shows what they found. Its keys never reach
// the window's key pipeline, so no typing aid acts on them.

#include <QFrame>
#include <functional>

#include "editor/document_search.h"

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;

namespace velaris {

struct SharedState;

// The find commands' menu shortcuts, each giving way to a hotkey of the settings file on its key
// (the item then says which hotkey holds it).
void ShowFindShortcuts(QMenuBar* menus, const SharedState& state);

class FindBar : public QFrame {
    Q_OBJECT

  public:
    FindBar(QPlainTextEdit* text, QWidget* parent);

    // Shows the bar with the keys in its search field; a selection within one line becomes the
    // text to find.
    void Open();
    // Hides the bar and gives the keys back to the text area.
    void Close();
    // The next or previous match selected in the text area; with nothing to find yet, the bar
    // opens for it.
    void FindNext();
    void FindPrevious();
    // The selected match replaced, then the next one selected.
    void Replace();
    // Every match replaced as one undo step; the count is told.
    void ReplaceAll();

  signals:
    // A text for the status bar (empty: the bar has nothing to say any more).
    void Notice(const QString& text);
    // The caret was put elsewhere in the text.
    void CaretMoved();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TextMatcher Matcher() const;
    bool ReadyToSearch();
    bool Find(bool forward);
    void Tell(const QString& text);

    QPlainTextEdit* text_;
    DocumentSearch search_;
    QLineEdit* EFind = nullptr;
    QLineEdit* EReplace = nullptr;
    QCheckBox* ChMatchCase = nullptr;
    QCheckBox* ChWholeWord = nullptr;
    bool told_ = false;  // the status bar shows the bar's last notice
};

}  // namespace velaris
