#include "editor/t_form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "core/dictionary/word_file.h"
#include "core/files/autosave_file.h"
#include "core/files/file_io.h"
#include "core/settings/font_text.h"
#include "core/settings/key_names.h"
#include "core/settings/key_table.h"
#include "core/text/errors.h"
#include "core/typing/abbreviations.h"
#include "editor/client_area.h"
#include "editor/completion_popup.h"
#include "editor/document_session.h"
#include "editor/find_bar.h"
#include "editor/typist_figures.h"
#include "editor/window_mnemonics.h"
#include "platform/desktop.h"
#include "platform/font_mapping.h"
#include "platform/text_codec.h"

namespace velaris {

TForm1::TForm1(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
               const std::filesystem::path& englishWords,
               const std::filesystem::path& spellingFolder, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), desktop_(desktop), spellingFolder_(spellingFolder) {
    state_.ProgramDir = programDir;
    BuildWindow();
    FormCreate();
    ReadLayoutWords(englishWords);
    ReadSpellingWords();
}

// The key pipeline goes first, with its watch over the application's keys.
TForm1::~TForm1() {
    delete pipeline_;
}

void TForm1::FormCreate() {
    document_->UpdateTitle({}, true);
    // Saves killed midway by an earlier run may have left temporary files beside our own files.
    for (const char* folder : {"", "словари", kAutosaveFolderUtf8}) {
        RemoveLeftoverTemporaryFiles(state_.ProgramDir / folder);
    }
    // A settings file that cannot be read is reported; the start goes on with the defaults.
    ProgramSettings settings;
    try {
        settings = ReadSettings(state_.ProgramDir, true);
    } catch (const FileError& e) {
        dialogs_.ShowMessage(this, MessageType::Error, QString::fromUtf8(e.what()),
                             MessageButtons::Ok);
        settings = DefaultSettings();
    }
    // The program's own settings file likewise: one it cannot read is set aside, said below.
    const std::optional<std::string> optionsNotice = SetAsideUnreadableOptions(state_.ProgramDir);
    ApplyOptions(ReadProgramOptions(state_.ProgramDir));
    // A list of abbreviations that cannot be read is reported; the built-in one serves.
    try {
        pipeline_->UseAbbreviations(ReadAbbreviations(state_.ProgramDir));
    } catch (const UserError& e) {
        dialogs_.ShowMessage(
            this, MessageType::Error,
            QString::fromUtf8(e.what()) + U("\nДействует встроенный список сокращений."),
            MessageButtons::Ok);
    }
    dictionaries_->ApplyStartState(settings);
    ApplySettings(settings);
    dictionaries_->RebuildMenu(settings[kClovar].Value == "1");
    state_.CompletionArmed = false;
    sStatusBar1->ShowEncoding(state_.DocumentEncoding);
    learning_->ShowSavedKeystrokes();
    // Wide enough for the status bar's panels as the start filled them (a notice, later, may be
    // cut), within the screen.
    const int panels = sStatusBar1->sizeHint().width();
    resize(std::max(width(),
                    screen() ? std::min(panels, screen()->availableGeometry().width()) : panels),
           height());
    if (optionsNotice) sStatusBar1->AddNotice(QString::fromStdString(*optionsNotice));
    state_.FolderLock = std::make_unique<ProgramFolderLock>(state_.ProgramDir);
    if (state_.FolderLock->OtherCopyRunning()) {
        sStatusBar1->AddNotice(U("Программа уже запущена: словари объединяются при сохранении"));
    }
    // Untitled documents of earlier runs wait in their autosave files: say so, and let Open
    // start there.
    if (const std::size_t kept = CountAutosavedDocuments(state_.ProgramDir); kept > 0) {
        const std::filesystem::path folder = state_.ProgramDir / kAutosaveFolderUtf8;
        sStatusBar1->AddNotice(U("Несохранённые документы прошлых сеансов: ") +
                               QString::number(kept) + U(" (Файл → Открыть)"));
        document_->OpenFirstIn(QString::fromStdString(folder.string()));
    }
    ListBox1->RememberCaret();
}

// The English list is read once; a list or keep-list that cannot be read is said, and the start
// goes on without it.
void TForm1::ReadLayoutWords(const std::filesystem::path& englishWords) {
    try {
        layout_.UseEnglishWords(ReadEnglishWords(englishWords));
    } catch (...) {
        ShowCurrentError();
    }
    if (!layout_.HasEnglishWords() && options_.layoutFix) {
        sStatusBar1->AddNotice(
            U("Нет списка английских слов (пакет wamerican): раскладка не исправляется"));
    }
    try {
        layout_.UseKeptWords(ReadKeptWords(state_.ProgramDir));
    } catch (...) {
        ShowCurrentError();
    }
    pipeline_->UseLayoutFixing(&layout_);
}

void TForm1::BuildSpelling() {
    spelling_ = new SpellChecking(state_, Memo1, spellingFolder_);
    spelling_->AddToDictionary = [this](const std::string& word) { AddSpellingWord(word); };
    spelling_->SkipEverywhere = [this](const std::string& word) { SkipSpellingWord(word); };
    // Said after the paint that found it out, never inside it.
    connect(
        spelling_, &SpellChecking::Problem, this,
        [this](const QString& message) {
            dialogs_.ShowMessage(this, MessageType::Error, message, MessageButtons::Ok);
        },
        Qt::QueuedConnection);
    connect(spelling_, &SpellChecking::Corrected, this, [this] {
        pipeline_->CaretMovedByUser();
        ListBox1->HidePopup();
        state_.CompletionArmed = false;
    });
    QAction* item = menuBar()->findChild<QAction*>("NSpelling");
    if (!spelling_->Installed()) {
        item->setEnabled(false);
        item->setToolTip(U(kInstallSpellingHint));
    }
}

void TForm1::ReadSpellingWords() {
    try {
        spelling_->UseAcceptedWords(ReadKeptWords(state_.ProgramDir, kAcceptedWordsFileUtf8));
    } catch (...) {
        ShowCurrentError();
    }
}

void TForm1::NSpellingClick() {
    ProgramOptions options = options_;
    options.spelling = !options.spelling;
    ApplyOptions(options);
    WriteProgramOptions(state_.ProgramDir, options_);
}

// As the add-word key adds it, and saved at once: the typist chose it from a menu.
void TForm1::AddSpellingWord(const std::string& word) {
    if (!CanSaveActiveWords(state_)) return;
    AddWordToActiveList(state_, word);
    try {
        dictionaries_->SaveAddedWords();
    } catch (...) {
        ShowCurrentError();
    }
    sStatusBar1->Notice(NoticeKind::Any,
                        U("Слово «") + FromCp1251(word) + U("» добавлено в словарь"));
}

void TForm1::SkipSpellingWord(const std::string& word) {
    try {
        spelling_->UseAcceptedWords(KeepWord(state_.ProgramDir, word, kAcceptedWordsFileUtf8));
    } catch (...) {
        ShowCurrentError();
        return;
    }
    sStatusBar1->Notice(NoticeKind::Any,
                        U("Слово «") + FromCp1251(word) + U("» больше не подчёркивается"));
}

void TForm1::LayoutFixed(const std::string& typed, const std::string& fixed) {
    sStatusBar1->Notice(NoticeKind::Layout,
                        U("Раскладка: ") + FromCp1251(typed) + U(" → ") + FromCp1251(fixed));
}

void TForm1::KeepLayoutWord(const std::string& word) {
    try {
        layout_.Keep(state_.ProgramDir, word);
    } catch (...) {
        ShowCurrentError();
        return;
    }
    sStatusBar1->Notice(NoticeKind::Layout,
                        U("Слово «") + FromCp1251(word) + U("» больше не исправляется"));
}

void TForm1::OpenDocument(const QString& file) {
    document_->OpenFile(file);
}

void TForm1::RestoreWindowGeometry() {
    const QByteArray geometry = ReadWindowGeometry(state_.ProgramDir);
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void TForm1::ShowCurrentError() {
    dialogs_.ShowMessage(this, MessageType::Error,
                         QString::fromStdString(DescribeException(std::current_exception())),
                         MessageButtons::Ok);
}

bool TForm1::ApplySettings(const ProgramSettings& settings, SettingsSource source) {
    state_.KeyOnOffName = settings[kKeyOnOffClovar].Value;
    ApplySwitches(settings[kVirtualKLABA].Value == "1", settings[kZbykKLABA].Value == "1");
    ApplyAutosaveSetting(settings);
    auto fontOf = [this](const std::string& text) -> std::optional<FontChoice> {
        try {
            return FontChoiceOf(TextToFont(text));
        } catch (const ConversionError& e) {
            dialogs_.ShowMessage(this, MessageType::Error, QString::fromUtf8(e.what()),
                                 MessageButtons::Ok);
            return std::nullopt;
        }
    };
    if (source == SettingsSource::Startup) {
        if (const auto text = fontOf(settings[kFontText].Value)) SetTextFont(*text);
    }
    if (const auto list = fontOf(settings[kFontClovar].Value)) SetListFont(*list);
    const bool keysFound = LookUpHotkeys(settings);
    if (!keysFound && source == SettingsSource::Startup) {
        // The window still opens, without the punctuation rules until the next start.
        dialogs_.ShowMessage(this, MessageType::Error, U("Перезапустите программу"),
                             MessageButtons::Ok);
    }
    return keysFound;
}

void TForm1::ApplySwitches(bool keyboard, bool sound) {
    SetKeyboardShown(keyboard);
    clicks_->SetOn(sound);
}

void TForm1::SetTextFont(const FontChoice& choice) {
    Memo1->setFont(choice.font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, choice.color);
    Memo1->setPalette(palette);
}

void TForm1::SetListFont(const FontChoice& choice) {
    ListBox1->setFont(choice.font);
    QPalette palette = ListBox1->palette();
    palette.setColor(QPalette::Text, choice.color);
    ListBox1->setPalette(palette);
}

void TForm1::ApplyAutosaveSetting(const ProgramSettings& settings) {
    const std::string& value = settings[kSavePeriod].Value;
    const SavePeriod period = ParseSavePeriod(value);
    TimerSave->stop();
    if (period.off || !period.problem.empty()) {
        if (!period.problem.empty()) {
            // Say what is wrong with the value and keep autosave off; the start goes on.
            dialogs_.ShowMessage(
                this, MessageType::Error,
                U("Период автосохранения «") + Q(value) + U("» в файле configP.ini ") +
                    QString::fromStdString(period.problem) + U(". Автосохранение выключено."),
                MessageButtons::Ok);
        }
        sStatusBar1->SetPanel(StatusPanels::kAutosavePanel, U("Автосохранение выключено."));
        return;
    }
    TimerSave->setInterval(period.minutes * 60000);
    sStatusBar1->SetPanel(StatusPanels::kAutosavePanel, U("Автосохранение включено."));
    TimerSave->start();
}

// The five hotkeys through the key table; the punctuation groups follow only when all are found.
bool TForm1::LookUpHotkeys(const ProgramSettings& settings) {
    // A broken key table is reported once; the lookups after it give no key.
    bool tableBroken = false;
    auto lookUp = [this, &tableBroken](const std::string& name) -> std::uint16_t {
        if (tableBroken) return 0;
        try {
            return KeyCodeByName(state_.ProgramDir, name, state_.KeyTable);
        } catch (...) {
            tableBroken = true;
            ShowCurrentError();
            return 0;
        }
    };
    menuBar()->findChild<QAction*>("N18")->setShortcut(
        ShortcutOfVirtualKey(lookUp(settings[kKeyOnOffClovar].Value)));
    state_.KeyToList = lookUp(settings[kKeyKClovar].Value);
    state_.KeyExitList = lookUp(settings[kKeyExitClovar].Value);
    state_.KeyAddWord = lookUp(settings[kKeyAddClovar].Value);
    state_.KeyToggleDictionary = lookUp(settings[kKeyOnOffClovar].Value);
    state_.KeySelectWord = lookUp(settings[kKeySelectClovar].Value);
    ShowFindShortcuts(menuBar(), state_);
    // A menu title's Alt+letter would take its key from a hotkey or from the find bar's fields.
    std::vector<std::uint16_t> reserved = ControlMnemonicKeys(this);
    for (const std::uint16_t key : {state_.KeyToList, state_.KeyExitList, state_.KeyAddWord,
                                    state_.KeyToggleDictionary, state_.KeySelectWord}) {
        if (key != 0) reserved.push_back(key);
    }
    PlaceWindowMnemonics(menuBar(), reserved);
    const bool allSet = state_.KeyToList && state_.KeyExitList && state_.KeyAddWord &&
                        state_.KeyToggleDictionary && state_.KeySelectWord;
    if (allSet) ParsePunctuationRules(state_.PunctuationTable, settings[kDeistvia].Value);
    return allSet;
}

void TForm1::ApplyOptions(const ProgramOptions& options) {
    options_ = options;
    state_.RankByUse = options.rankByUse;
    pipeline_->UseTypographicSigns(options.typographic);
    state_.KeyTakeFirst = TakeFirstKeyCode(options.takeFirstKey);
    ShowFindShortcuts(menuBar(), state_);  // a find key may give way to the take-first key
    pipeline_->UseRowDigits(options.rowDigits);
    pipeline_->UseEndingInLine(options.endingInLine);
    layout_.SetOn(options.layoutFix);
    spelling_->SetOn(options.spelling);
    menuBar()
        ->findChild<QAction*>("NSpelling")
        ->setChecked(options.spelling && SpellingInstalled());
    pipeline_->UseSwitchLayoutKey(SwitchLayoutKeyOf(options.switchLayoutKey));
    ListBox1->ShowRowDigits(options.rowDigits);
    // Down and Enter cost two keys; the take-first key and Alt+digit one.
    learning_->UseCheapestTake(state_.KeyTakeFirst != 0 || options.rowDigits ? 1 : 2);
    learning_->LearnFromTyping(options.learnFromTyping);
}

// The text area takes the keyboard's height when it hides and gives it back when it shows.
void TForm1::SetKeyboardShown(bool shown) {
    keyboardSwitch_.Show(shown);
    PanelVirtualKlava->parentWidget()->setVisible(shown);
    client_->Arrange();
}

void TForm1::CharacterTyped(std::uint64_t timestamp) {
    sStatusBar1->Figures().CharacterTyped(timestamp);
}

void TForm1::WordFinished(const std::string& word, char end) {
    learning_->WordFinished(word, end);
}

bool TForm1::FormCloseQuery() {
    // The program's own windows first: the dictionary editor asks about its unsaved words.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && !child->close()) return false;
    }
    return document_->CloseQuery();
}

void TForm1::FormClose() {
    const ActionScope action("сохранение словарей");
    SaveDictionariesOnClose(state_);
    if (state_.Learning) state_.Learning->Save();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!FormCloseQuery()) return;
    try {
        WriteWindowGeometry(state_.ProgramDir, saveGeometry());
    } catch (...) {
        // Said, but no reason to stay open: only the window's place is lost.
        ShowCurrentError();
    }
    try {
        FormClose();
    } catch (...) {
        // The words are still in memory: the user decides whether to close without them.
        ShowCurrentError();
        if (dialogs_.ShowMessage(
                this, MessageType::Confirmation,
                U("Словарь не сохранён. Закрыть программу без сохранения словаря?"),
                MessageButtons::OkCancel) != MessageResult::Ok) {
            return;
        }
    }
    event->accept();
}

// The dialog opens at the text area's own font and colour, whichever way they were set.
void TForm1::N14Click() {
    const std::optional<FontChoice> choice = dialogs_.ChooseFont(
        this, FontChoice{Memo1->font(), Memo1->palette().color(QPalette::Text)});
    if (choice) SetTextFont(*choice);
}

void TForm1::N20Click() {
    desktop_.ShowHelpTopic("overview");
}

void TForm1::NFindClick() {
    ListBox1->HidePopup();
    FindBar1->Open();
}

}  // namespace velaris
