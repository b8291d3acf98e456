#pragma once
// The main window: the text area with its completion popup and document session, menus, tool
// bar and status bar. It wires them together; the popup (CompletionPopup) and the document
// (DocumentSession) keep their own state. Handlers keep the names the rest of the program knows
// them by; each reads the widget state it needs, calls core and writes the result back.

#include <QMainWindow>
#include <cstdint>
#include <optional>

#include "core/settings/settings.h"
#include "core/sounds/key_sound_cache.h"
#include "core/typing/shared_state.h"
#include "editor/caret_model.h"
#include "editor/key_pipeline.h"
#include "editor/on_screen_keyboard.h"
#include "editor/text_area.h"
#include "platform/dialogs.h"
#include "platform/key_codes.h"
#include "platform/program_options.h"

class QAction;
class QLabel;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QFrame;

namespace velaris {

class ClientArea;
class CompletionPopup;
class Desktop;
class Dialogs;
class DocumentSession;
class TypistFigures;
class FindBar;

class TForm1 : public QMainWindow, public KeyboardHost, private KeyPipelineHost {
    Q_OBJECT

  public:
    // `programDir` holds the settings and the dictionaries. FormCreate runs in the constructor.
    TForm1(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
           QWidget* parent = nullptr);
    ~TForm1() override;

    SharedState& State() { return state_; }
    CaretModel& Caret() { return caret_; }
    CompletionPopup& Popup() override { return *ListBox1; }
    QPlainTextEdit* TextArea() override { return Memo1; }
    DocumentSession& Document() { return *document_; }

    // What the dialogs use. A settings record as start-up applies it (the keyboard and sound
    // switches, autosave, fonts, hotkeys and punctuation groups; dictionary mode is a start-up
    // switch only), or as the settings dialog's OK does (its own status text, the list's font
    // only, and no restart message: the dialog says that after writing the file). False when a
    // hotkey is not in the key table: the punctuation groups then stay as they were.
    enum class SettingsSource { Startup, Dialog };
    bool ApplySettings(const ProgramSettings& settings,
                       SettingsSource source = SettingsSource::Startup);
    void ApplySwitches(bool keyboard, bool sound);
    void SetTextFont(const FontChoice& choice);
    void SetListFont(const FontChoice& choice);
    // The "Словарь" submenu anew from the catalogue file, one item per dictionary; with
    // `loadDefault` the default dictionary's words are loaded as well.
    void RebuildDictionaryMenu(bool loadDefault);
    // The "Словарь" submenu anew from the catalogue in memory, the item of `ticked` ticked.
    void ShowDictionaryItems(std::int32_t ticked);
    // Words added with the add-word key go to their file now.
    void SaveAddedWords();
    // The active dictionary's added words saved, its list released, no dictionary active,
    // dictionary mode off.
    void CloseActiveDictionary();
    // The catalogue entry `number` loaded and made active with its item ticked, dictionary mode
    // on; false (the error shown) when its words cannot be loaded.
    bool OpenDictionary(std::int32_t number);

    // The on-screen keys go through the text area's key pipeline, as physical keys do.
    bool TextKeyPress(const KeyStroke& key) override { return pipeline_->TextKeyPress(key); }
    void TextKeyRelease(const KeyStroke& key) override { pipeline_->TextKeyRelease(key); }

    // The popup's operations, for the window's own callers and the on-screen keyboard.
    void TakeSelectedWord();
    void ExtendCandidates();

    // A document named on the command line, opened as Open opens a file.
    void OpenDocument(const QString& file);
    // The size, place and maximised state of the last close, if one was kept (the first start
    // keeps the window's own size).
    void RestoreWindowGeometry();
    void OpenRecentFile(const QString& file);

    // Notices in the status bar's notice panel. A notice about an action stays until the next
    // action of its kind (which may have nothing to say: an empty text) or for a while, and a
    // new one takes its place; standing notices (no sound output, a failing autosave) are shown
    // beside it for as long as they hold. ShowNotice's empty text takes any notice away.
    enum class NoticeKind { Any, Start, Document, Learning, Search, Sound };
    void ShowNotice(const QString& text) { Notice(NoticeKind::Any, text); }
    void Notice(NoticeKind kind, const QString& text);
    // A notice of the start, beside the start's others.
    void AddNotice(const QString& text);

    // Dictionary commands.
    void N17Click() { emit OpenDictionaryEditor(); }
    void N18Click();
    void Action1Execute(QAction* item);

    // Document, edit and font commands.
    void N2Click();            // New
    void N3Click();            // Open
    void N4Click();            // Save
    void N5Click();            // Save as
    void N22Click();           // Print
    void NPreviewClick();      // Print preview
    void N24Click();           // Page setup
    void N8Click();            // Undo
    void NRedoClick();         // Redo
    void N9Click();            // Cut
    void N10Click() override;  // Copy
    void N11Click() override;  // Paste
    void N12Click() override;  // Select all
    void N14Click();           // Font
    void TimerSaveTimer();
    bool FormCloseQuery();
    void FormClose();

    // The ranking: learning from a text file, forgetting, and the program's own options.
    void NLearnTextClick();
    void NForgetClick();
    void ApplyOptions(const ProgramOptions& options);
    const ProgramOptions& Options() const { return options_; }

    void N20Click();
    void N21Click();
    void N26Click();

    // Find and replace: the bar under the text area, and its search from the menu.
    void NFindClick();
    void NFindNextClick();
    void NFindPreviousClick();

    // Shows or hides the on-screen keyboard, with its menu item and tool buttons.
    void NVirtualKLAVAClick();
    // Turns the key sounds on or off, with the menu item's check mark and the button pair.
    void NZbykKLAVAClick();
    // Starts the sound file of a released key from the folder "звуки", if there is one, and
    // returns at once; a file that cannot be read throws FileError, one that is refused (too
    // long, too large, no WAV) is said once in the status bar.
    void PlayKeySound(int code, bool shifted);

  signals:
    // Windows of the dialogs layer; the start-up connects them.
    void OpenDictionaryEditor();
    void OpenAboutBox();
    void OpenSettings();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildWindow();
    void BuildMenus();
    void BuildToolBar();
    void BuildRecentMenu();
    void ShowRecentFiles();
    void RememberRecentFile(const QString& file);
    void KeepWindowGeometry();
    void FormCreate();
    void ClipboardCommand(void (QPlainTextEdit::*operation)());

    // What the key pipeline asks of the window.
    void LightKey(std::uint16_t code) override;
    void KeysToLowerCase() override;
    void CharacterTyped(std::uint64_t timestamp) override;
    void WordFinished(const std::string& word, char end) override;
    void WordAdded(bool kept) override;
    void KeySound(int code, bool shifted) override;

    void ApplyDictionaryModeState(const ProgramSettings& settings);
    void ApplyAutosaveSetting(const ProgramSettings& settings, SettingsSource source);
    bool LookUpHotkeys(const ProgramSettings& settings);
    void AskToLoadDictionaries(const QString& declined);
    bool LoadActiveWords(const std::string& fileName);
    const DictionaryEntry* CatalogEntry(std::int32_t number) const;
    void ShowActiveDictionary(const char* prefix);
    void OpenLearning(const std::string& fileName);
    void ShowSavedKeystrokes();
    bool LearningReady();

    void ShowEncoding();
    void ShowAutosaveOutcome(const QString& problem);
    // The error being handled, in an error box.
    void ShowCurrentError();
    void ShowNotices();
    void SetStandingNotice(const QString& text, bool holds);
    void SetPanel(int panel, const QString& text);
    void FitPanel(int panel);
    void SetDictionaryMode(bool on);
    void SetKeyboardShown(bool shown);
    void SetSoundOn(bool on);
    void RepaintNow();

    Dialogs& dialogs_;
    Desktop& desktop_;
    SharedState state_;

    velaris::TextArea* Memo1 = nullptr;
    CaretModel caret_;
    CompletionPopup* ListBox1 = nullptr;
    DocumentSession* document_ = nullptr;
    ClientArea* client_ = nullptr;
    QFrame* sPanel1 = nullptr;
    OnScreenKeyboard* PanelVirtualKlava = nullptr;
    QToolBar* sToolBar1 = nullptr;
    QStatusBar* sStatusBar1 = nullptr;
    static constexpr int kEncodingPanel = 3, kNoticePanel = 4, kSavedPanel = 5, kFiguresPanel = 6,
                         kPanelCount = 7;
    static constexpr int kLongestNotice = 420;  // pixels
    QLabel* panels_[kPanelCount] = {};
    QTimer* TimerSave = nullptr;
    QMenu* N16 = nullptr;
    QMenu* NRecent = nullptr;
    TypistFigures* figures_ = nullptr;
    QAction* N18 = nullptr;
    QAction* NVirtualKLAVA = nullptr;
    QAction* NZbykKLAVA = nullptr;
    QToolButton* BClovar = nullptr;
    QToolButton* BNotClovar = nullptr;
    QToolButton* BSound = nullptr;
    QToolButton* BNotSound = nullptr;
    QToolButton* BVirtualKlava = nullptr;
    QToolButton* BNotVirtualKlava = nullptr;
    KeyPipeline* pipeline_ = nullptr;
    QString notice_;  // about the last action
    NoticeKind noticeKind_ = NoticeKind::Any;
    QTimer* TimerNotice = nullptr;  // takes notice_ away after a while
    QStringList standing_;
    QString autosaveNotice_;  // the autosave failure shown last, cleared by a good autosave
    ProgramOptions options_;
    KeySoundCache keySounds_;
    std::filesystem::path soundFolder_;  // "звуки" in the program folder, made once
    bool soundUnavailable_ = false;      // the desktop said there is no sound output

    // Find and replace. A menu shortcut gives way to a hotkey of the settings file on its key.
    void BuildFindBar();
    void UpdateFindShortcuts();
    FindBar* FindBar1 = nullptr;
};

}  // namespace velaris
