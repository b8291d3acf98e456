#pragma once
// The main window: it builds the text area with its popup and document session, the on-screen
// keyboard, menus, tool bar and status bar, and wires them together. Each part keeps its own
// state: the keys go through the KeyPipeline, the dictionary in use is the ActiveDictionary's,
// learning the TypistLearning's, sounds the KeyClicks', notices the StatusPanels'. Handlers keep
// the names the rest of the program knows them by.

#include <QMainWindow>
#include <cstdint>

#include "core/settings/settings.h"
#include "core/typing/shared_state.h"
#include "editor/active_dictionary.h"
#include "editor/caret_model.h"
#include "editor/document_session.h"
#include "editor/find_bar.h"
#include "editor/key_clicks.h"
#include "editor/key_pipeline.h"
#include "editor/layout_fixing.h"
#include "editor/on_off_switch.h"
#include "editor/on_screen_keyboard.h"
#include "core/spelling/hunspell_speller.h"
#include "editor/spell_checking.h"
#include "editor/status_panels.h"
#include "editor/text_area.h"
#include "editor/typist_learning.h"
#include "platform/dialogs.h"
#include "platform/program_options.h"

class QTimer;

namespace velaris {

class ClientArea;
class CompletionPopup;
class Desktop;

class TForm1 : public QMainWindow, public KeyboardHost, private KeyPipelineHost {
    Q_OBJECT

  public:
    // `programDir` holds the settings and the dictionaries, `englishWords` the English word
    // list of the layout fix, `spellingFolder` the spelling dictionaries. FormCreate runs in the
    // constructor.
    TForm1(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
           const std::filesystem::path& englishWords = kEnglishWordsFile,
           const std::filesystem::path& spellingFolder = kSpellingFolder,
           QWidget* parent = nullptr);
    ~TForm1() override;

    SharedState& State() { return state_; }
    CaretModel& Caret() { return caret_; }
    CompletionPopup& Popup() override { return *ListBox1; }
    QPlainTextEdit* TextArea() override { return Memo1; }
    DocumentSession& Document() { return *document_; }
    ActiveDictionary& Dictionaries() { return *dictionaries_; }
    KeyClicks& KeySounds() { return *clicks_; }
    SpellChecking& Spelling() { return *spelling_; }
    bool SpellingInstalled() const { return spelling_->Installed(); }

    // A settings record as start-up applies it (the keyboard and sound switches, autosave,
    // fonts, hotkeys and punctuation groups; dictionary mode is a start-up switch only), or as
    // the settings dialog's OK does (its own status text, the list's font only, and no restart
    // message: the dialog says that after writing the file). False when a hotkey is not in the
    // key table: the punctuation groups then stay as they were.
    enum class SettingsSource { Startup, Dialog };
    bool ApplySettings(const ProgramSettings& settings,
                       SettingsSource source = SettingsSource::Startup);
    void ApplySwitches(bool keyboard, bool sound);
    void SetTextFont(const FontChoice& choice);
    void SetListFont(const FontChoice& choice);
    // The ranking's and the typing aids' options of the program's own settings file.
    void ApplyOptions(const ProgramOptions& options);
    const ProgramOptions& Options() const { return options_; }

    // The on-screen keys go through the text area's key pipeline, as physical keys do.
    bool TextKeyPress(const KeyStroke& key) override { return pipeline_->TextKeyPress(key); }
    void TextKeyRelease(const KeyStroke& key) override { pipeline_->TextKeyRelease(key); }

    // A document named on the command line, opened as Open opens a file.
    void OpenDocument(const QString& file);
    // The size, place and maximised state of the last close, if one was kept (the first start
    // keeps the window's own size).
    void RestoreWindowGeometry();

    // A notice in the status bar; an empty text takes any notice away.
    using NoticeKind = StatusPanels::NoticeKind;
    void ShowNotice(const QString& text) { sStatusBar1->Notice(NoticeKind::Any, text); }
    void Notice(NoticeKind kind, const QString& text) { sStatusBar1->Notice(kind, text); }

    // Dictionary and ranking commands.
    void N17Click() { emit OpenDictionaryEditor(); }
    void N18Click() { dictionaries_->ToggleMode(); }
    void Action1Execute(QAction* item) { dictionaries_->Choose(item); }
    void NLearnTextClick() { learning_->LearnFromText(); }
    void NForgetClick() { learning_->Forget(); }

    // Document, edit, font and help commands: the document's own go to its session.
    void N2Click() { document_->New(); }
    void N3Click() { document_->Open(); }
    void N4Click() { document_->Save(); }
    void N5Click() { document_->SaveAs(); }
    void N22Click() { document_->Print(); }
    void NPreviewClick() { document_->PrintPreview(); }
    void N24Click() { document_->PageSetup(); }
    void TimerSaveTimer() { document_->AutosaveTick(); }
    void N8Click() { Memo1->Undo(); }
    void NRedoClick() { Memo1->Redo(); }
    // Cut, Copy, Paste and Select all: the text area takes the focus, then does its operation.
    void N9Click() { ClipboardCommand(&QPlainTextEdit::cut); }
    void N10Click() override { ClipboardCommand(&QPlainTextEdit::copy); }
    void N11Click() override { ClipboardCommand(&QPlainTextEdit::paste); }
    void N12Click() override { ClipboardCommand(&QPlainTextEdit::selectAll); }
    void N14Click();  // Font
    void N20Click();  // Help contents
    void N21Click() { emit OpenAboutBox(); }
    void N26Click() { close(); }
    void NFindClick();
    void NFindNextClick() { FindBar1->FindNext(); }
    void NFindPreviousClick() { FindBar1->FindPrevious(); }
    bool FormCloseQuery();
    void FormClose();

    // Shows or hides the on-screen keyboard, with its menu item and tool buttons.
    void NVirtualKLAVAClick() { SetKeyboardShown(!keyboardSwitch_.IsOn()); }
    // Turns the key sounds on or off, with the menu item's check mark and the button pair.
    void NZbykKLAVAClick() { clicks_->SetOn(!clicks_->IsOn()); }
    // Turns the spelling check on or off, and keeps the choice in velaris2.ini.
    void NSpellingClick();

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
    void BuildParts();
    void BuildFindBar();
    void FormCreate();
    void ClipboardCommand(void (QPlainTextEdit::*operation)()) {
        Memo1->setFocus();
        (Memo1->*operation)();
    }

    // What the key pipeline asks of the window.
    void LightKey(std::uint16_t code) override { PanelVirtualKlava->LightKey(code); }
    void KeysToLowerCase() override { PanelVirtualKlava->SetKeysLowerCase(); }
    void CharacterTyped(std::uint64_t timestamp) override;
    void WordFinished(const std::string& word, char end) override;
    void WordAdded(bool kept) override { dictionaries_->ShowWordAdded(kept); }
    void KeySound(int code, bool shifted) override { clicks_->KeyReleased(code, shifted); }
    void LayoutFixed(const std::string& typed, const std::string& fixed) override;
    void LayoutFixUndone(const std::string& typed) override { KeepLayoutWord(typed); }
    void KeepLayoutWord(const std::string& word);
    void ReadLayoutWords(const std::filesystem::path& englishWords);
    void BuildSpelling();
    void ReadSpellingWords();
    void AddSpellingWord(const std::string& word);
    void SkipSpellingWord(const std::string& word);

    void ApplyAutosaveSetting(const ProgramSettings& settings);
    bool LookUpHotkeys(const ProgramSettings& settings);
    void ShowCurrentError();
    void SetKeyboardShown(bool shown);

    Dialogs& dialogs_;
    Desktop& desktop_;
    SharedState state_;
    ProgramOptions options_;
    LayoutFixing layout_;

    velaris::TextArea* Memo1 = nullptr;
    CaretModel caret_;
    CompletionPopup* ListBox1 = nullptr;
    KeyPipeline* pipeline_ = nullptr;
    DocumentSession* document_ = nullptr;
    ClientArea* client_ = nullptr;
    OnScreenKeyboard* PanelVirtualKlava = nullptr;
    FindBar* FindBar1 = nullptr;
    StatusPanels* sStatusBar1 = nullptr;
    QTimer* TimerSave = nullptr;
    OnOffSwitch keyboardSwitch_;
    KeyClicks* clicks_ = nullptr;
    TypistLearning* learning_ = nullptr;
    ActiveDictionary* dictionaries_ = nullptr;
    std::filesystem::path spellingFolder_;
    SpellChecking* spelling_ = nullptr;
};

}  // namespace velaris
