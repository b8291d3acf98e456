#pragma once
// The main window: the text area with its completion popup, menus, tool bar and status bar.
// Handlers keep the names the rest of the program knows them by; each reads the widget state it
// needs, calls core and writes the result back.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/caret_model.h"
#include "platform/dialogs.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QFrame;
class QPrinter;

namespace velaris {

class Dialogs;
class LongLineBlocks;
class Desktop;

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // `programDir` holds the settings and the dictionaries. FormCreate runs in the constructor.
    TForm1(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
           QWidget* parent = nullptr);
    ~TForm1() override;

    SharedState& State() { return state_; }
    CaretModel& Caret() { return caret_; }

    // Windows of the dialogs layer, which the start-up joins to the main window.
    std::function<void()> OpenDictionaryEditor;  // empty until the editor is part of the program
    std::function<void()> OpenAboutBox;

    // Key pipeline of the text area.
    void Memo1KeyDown(std::uint16_t key);
    void Memo1KeyPress(char c);
    void ApplyPendingSign();
    void UpperCaseCharacterAt(int position);
    void FormKeyUp(std::uint16_t key);
    void Memo1KeyUp(std::uint16_t key, Qt::KeyboardModifiers modifiers);
    // The Down arrow, before the focused control sees it; true when handled.
    bool ApplicationEvents1Message(QObject* receiver, QEvent* event);

    // The popup.
    void ListBox1KeyDown(std::uint16_t key);
    void ListBox1MouseDown(QListWidgetItem* item);
    void TakeSelectedWord();
    void ExtendCandidates();

    // Dictionary commands.
    void N18Click();
    void Action1Execute(QAction* item);

    // Documents.
    void UpdateTitle(const std::string& path, bool saved);
    void Memo1Change();
    void N2Click();   // New
    void N3Click();   // Open
    void N4Click();   // Save
    void N5Click();   // Save as
    void N22Click();  // Print
    void N24Click();  // Page setup
    void N8Click();   // Undo
    void N9Click();   // Cut
    void N10Click();  // Copy
    void N11Click();  // Paste
    void N12Click();  // Select all
    void N14Click();  // Font
    void TimerSaveTimer();
    void FinishAutosave();
    void FinishLoading();
    bool FormCloseQuery();
    void FormClose();
    QPrinter& Printer();

    void N20Click();
    void N21Click();
    void N26Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildWindow();
    void BuildMenus();
    void BuildToolBar();
    void FormCreate();
    void ClipboardCommand(void (QPlainTextEdit::*operation)());
    void ShowLoadedText(QString text);
    void LoadNextSlice();
    void SettleDocument();
    bool SavePrompt();
    bool SaveWithDialog(const QString& suggested);
    void WriteDocumentTo(const std::string& path);
    QString DocumentText() const;
    void MarkLongLinePieces();

    void ApplyDictionaryModeState(const ProgramSettings& settings);
    void ApplyAutosaveSetting(const ProgramSettings& settings);
    void ApplyFonts(const ProgramSettings& settings);
    void LookUpHotkeys(const ProgramSettings& settings);
    void BuildDictionaryMenu(bool loadDefault);
    void AskToLoadDictionaries(const QString& declined);
    bool LoadActiveWords(const std::string& fileName);

    void SetPanel(int panel, const QString& text);
    void FitPanel(int panel);
    void FitPanels();
    void SetModeButtons(bool modeOn);
    void RepaintNow();

    void PlacePopup(CaretPosition caret, std::string_view line);
    void SetPopupItems(const QStringList& items);
    void ShowPopup();
    void FitPopupWidth();
    void MovePopup();
    void HidePopup();
    void RememberCaret();
    CaretPosition SavedCaretNow();
    bool TextHasSpace();
    void TrackSpace(int position, int removed, int added);

    Dialogs& dialogs_;
    Desktop& desktop_;
    SharedState state_;

    QPlainTextEdit* Memo1 = nullptr;
    CaretModel caret_;
    QListWidget* ListBox1 = nullptr;
    QFrame* sPanel1 = nullptr;
    QToolBar* sToolBar1 = nullptr;
    QStatusBar* sStatusBar1 = nullptr;
    QLabel* panels_[3] = {};
    QTimer* TimerSave = nullptr;
    QMenu* N16 = nullptr;
    QAction* N18 = nullptr;
    QAction* NVirtualKLAVA = nullptr;
    QAction* NZbykKLAVA = nullptr;
    QToolButton* BClovar = nullptr;
    QToolButton* BNotClovar = nullptr;
    QToolButton* BSound = nullptr;
    QToolButton* BNotSound = nullptr;
    QToolButton* BVirtualKlava = nullptr;
    QToolButton* BNotVirtualKlava = nullptr;
    struct AutosaveResult {
        std::string path;
        DocumentEncoding encoding;
    };
    std::future<AutosaveResult> autosave_;  // valid while an autosave is written or not taken
    int autosaveRevision_ = 0;              // the text's revision that autosave is writing
    // Commands that may change the document raise this while they run; autosave waits for 0.
    struct CommandGuard {
        explicit CommandGuard(int& depth) : depth_(depth) { ++depth_; }
        ~CommandGuard() { --depth_; }
        int& depth_;
    };
    int commandDepth_ = 0;
    int documentGeneration_ = 0;  // counts New, Open and moves to another file
    int autosaveGeneration_ = 0;
    bool appendingSlice_ = false;
    LongLineBlocks* longLines_ = nullptr;
    QString loadingText_;  // an opened file still being shown, from loadedUpTo_ on
    qsizetype loadedUpTo_ = 0;
    QTextCursor savedPlace_;   // where SavedCaret stands in the text, following its edits
    QTextCursor pendingSign_;  // where the sign of PendingPunctuation was typed
    std::optional<FontChoice> lastFont_;
    std::unique_ptr<QPrinter> printer_;
    bool messageItemShown_ = false;
    QRect popupWanted_;  // left edge, caret line's top, and the top of a popup below the line
    bool popupFitsExactly_ = true;  // the next fit sets the width exactly (the popup just showed)
                                    // // the popup shows a message, not words
    static constexpr int kNoSpace = -1, kSpaceUnknown = -2;
    int spaceAt_ = kNoSpace;  // a space in the text, or none, or not known until searched
};

}  // namespace velaris
