#pragma once
// The status bar: the dictionary mode, the active dictionary, autosave and the document's
// encoding in panels of their own, a notice that comes and goes, the keystrokes saved and the
// typist's figures. A panel is always as wide as its text.

#include <QStatusBar>
#include <QStringList>

#include "core/files/document_file.h"

class QLabel;
class QTextDocument;
class QTimer;

namespace velaris {

class TypistFigures;

class StatusPanels : public QStatusBar {
    Q_OBJECT

  public:
    enum Panel {
        kModePanel,
        kDictionaryPanel,
        kAutosavePanel,
        kEncodingPanel,
        kNoticePanel,
        kSavedPanel,
        kFiguresPanel,
        kPanelCount
    };
    // Notices about an action stay until the next action of their kind (which may have nothing
    // to say: an empty text) or for a while, and a new one takes the place of the last; standing
    // notices (no sound output, a failing autosave) are shown beside it for as long as they hold.
    enum class NoticeKind { Any, Start, Document, Learning, Search, Sound, Layout };

    // The figures count the words and characters of `document`.
    StatusPanels(QTextDocument* document, QWidget* parent);

    void SetPanel(int panel, const QString& text);
    QString PanelText(int panel) const;
    TypistFigures& Figures() { return *figures_; }

    // An empty text takes the notice of `kind` away (of any kind for NoticeKind::Any).
    void Notice(NoticeKind kind, const QString& text);
    // A notice of the start, beside the start's others.
    void AddNotice(const QString& text);
    void SetStandingNotice(const QString& text, bool holds);
    // A failed autosave stands until an autosave succeeds; an empty problem is a success.
    void ShowAutosaveOutcome(const QString& problem);
    // Every New, Open and save tells the encoding: the notice of the save before goes.
    void ShowEncoding(DocumentEncoding encoding);
    void ShowSavedKeystrokes(int percent);
    // The panels drawn now, for a long task that follows before the event loop runs.
    void RepaintNow();

  private:
    void ShowNotices();
    void FitPanel(int panel);

    static constexpr int kLongestNotice = 420;  // pixels
    QLabel* panels_[kPanelCount] = {};
    TypistFigures* figures_;
    QString notice_;  // about the last action
    NoticeKind noticeKind_ = NoticeKind::Any;
    QTimer* TimerNotice;  // takes notice_ away after a while
    QStringList standing_;
    QString autosaveNotice_;  // the autosave failure shown last, cleared by a good autosave
};

}  // namespace velaris
