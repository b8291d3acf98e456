#include "editor/t_form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include "core/dictionary/completion.h"
#include "core/dictionary/text_words.h"
#include "core/dictionary/word_file.h"
#include "core/files/autosave_file.h"
#include "core/files/file_io.h"
#include "core/settings/font_text.h"
#include "core/settings/key_table.h"
#include "core/sounds/key_sound.h"
#include "core/sounds/key_sound_cache.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/typing.h"
#include "editor/client_area.h"
#include "editor/completion_popup.h"
#include "editor/document_session.h"
#include "editor/typist_figures.h"
#include "editor/window_mnemonics.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/font_mapping.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

QString WordCount(const SharedState& state) {
    return QString::number(state.WordList ? state.WordList->size() : 0);
}

}  // namespace

TForm1::TForm1(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
               QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), desktop_(desktop) {
    state_.ProgramDir = programDir;
    soundFolder_ = programDir / kSoundFolderUtf8;
    BuildWindow();
    FormCreate();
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
    ApplyDictionaryModeState(settings);
    ApplySettings(settings);
    RebuildDictionaryMenu(settings[kClovar].Value == "1");
    state_.CompletionArmed = false;
    ShowEncoding();
    ShowSavedKeystrokes();
    // Wide enough for the status bar's panels as the start filled them (a notice, later, may be
    // cut), within the screen.
    const int panels = sStatusBar1->sizeHint().width();
    resize(std::max(width(),
                    screen() ? std::min(panels, screen()->availableGeometry().width()) : panels),
           height());
    if (optionsNotice) AddNotice(QString::fromStdString(*optionsNotice));
    state_.FolderLock = std::make_unique<ProgramFolderLock>(state_.ProgramDir);
    if (state_.FolderLock->OtherCopyRunning()) {
        AddNotice(U("Программа уже запущена: словари объединяются при сохранении"));
    }
    // Untitled documents of earlier runs wait in their autosave files: say so, and let Open
    // start there.
    if (const std::size_t kept = CountAutosavedDocuments(state_.ProgramDir); kept > 0) {
        const std::filesystem::path folder = state_.ProgramDir / kAutosaveFolderUtf8;
        AddNotice(U("Несохранённые документы прошлых сеансов: ") + QString::number(kept) +
                  U(" (Файл → Открыть)"));
        document_->OpenFirstIn(QString::fromStdString(folder.string()));
    }
    ListBox1->RememberCaret();
}

void TForm1::OpenDocument(const QString& file) {
    document_->OpenFile(file);
}

void TForm1::ShowCurrentError() {
    dialogs_.ShowMessage(this, MessageType::Error,
                         QString::fromStdString(DescribeException(std::current_exception())),
                         MessageButtons::Ok);
}

void TForm1::Notice(NoticeKind kind, const QString& text) {
    if (text.isEmpty()) {
        if (kind != NoticeKind::Any && kind != noticeKind_) return;
        notice_.clear();
        TimerNotice->stop();
    } else {
        notice_ = text;
        noticeKind_ = kind;
        TimerNotice->start();
    }
    ShowNotices();
}

// The start can have several things to tell at once.
void TForm1::AddNotice(const QString& text) {
    if (noticeKind_ == NoticeKind::Start && notice_.contains(text)) return;
    Notice(NoticeKind::Start, noticeKind_ == NoticeKind::Start && !notice_.isEmpty()
                                  ? notice_ + U(" · ") + text
                                  : text);
}

void TForm1::SetStandingNotice(const QString& text, bool holds) {
    if (holds == standing_.contains(text)) return;
    if (holds) {
        standing_.append(text);
    } else {
        standing_.removeAll(text);
    }
    ShowNotices();
}

void TForm1::ShowNotices() {
    const QString text =
        (notice_.isEmpty() ? standing_ : QStringList(notice_) + standing_).join(U(" · "));
    SetPanel(kNoticePanel, text);
    panels_[kNoticePanel]->setVisible(!text.isEmpty());
}

// A failed autosave stands until an autosave succeeds; a new failure tells its own reason.
void TForm1::ShowAutosaveOutcome(const QString& problem) {
    SetStandingNotice(autosaveNotice_, false);
    autosaveNotice_.clear();
    if (problem.isEmpty()) return;
    autosaveNotice_ = U("Автосохранение: ") + problem.left(1).toLower() + problem.mid(1);
    SetStandingNotice(autosaveNotice_, true);
}

// Every New, Open and save tells the encoding: the notice of the save before goes.
void TForm1::ShowEncoding() {
    Notice(NoticeKind::Document, {});
    static const std::pair<DocumentEncoding, const char*> kNames[] = {
        {DocumentEncoding::Cp1251, "Windows-1251"},
        {DocumentEncoding::Utf8, "UTF-8"},
        {DocumentEncoding::Utf8WithBom, "UTF-8 с BOM"},
        {DocumentEncoding::Utf16Le, "UTF-16 LE"},
        {DocumentEncoding::Utf16Be, "UTF-16 BE"}};
    for (const auto& [encoding, name] : kNames) {
        if (encoding == state_.DocumentEncoding) SetPanel(kEncodingPanel, U(name));
    }
}

// Dictionary mode follows the stored switch at start only: later it changes by its command,
// since switching it from a settings record would drop the words in use.
void TForm1::ApplyDictionaryModeState(const ProgramSettings& settings) {
    const bool on = settings[kClovar].Value == "1";
    if (on) {
        state_.WordList.emplace();
    } else {
        ListBox1->HidePopup();
        SetPanel(1,
                 U("Нажмите ") + Q(settings[kKeyOnOffClovar].Value) + U(" для загрузки словаря "));
    }
    SetDictionaryMode(on);
}

bool TForm1::ApplySettings(const ProgramSettings& settings, SettingsSource source) {
    state_.KeyOnOffName = settings[kKeyOnOffClovar].Value;
    ApplySwitches(settings[kVirtualKLABA].Value == "1", settings[kZbykKLABA].Value == "1");
    ApplyAutosaveSetting(settings, source);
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
    SetSoundOn(sound);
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

void TForm1::ApplyAutosaveSetting(const ProgramSettings& settings, SettingsSource source) {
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
        SetPanel(2, source == SettingsSource::Dialog ? U("Автосохранение выключено.")
                                                     : U("Автосохранение выключено."));
        return;
    }
    TimerSave->setInterval(period.minutes * 60000);
    SetPanel(2, U("Автосохранение включено."));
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
    N18->setShortcut(ShortcutOfVirtualKey(lookUp(settings[kKeyOnOffClovar].Value)));
    state_.KeyToList = lookUp(settings[kKeyKClovar].Value);
    state_.KeyExitList = lookUp(settings[kKeyExitClovar].Value);
    state_.KeyAddWord = lookUp(settings[kKeyAddClovar].Value);
    state_.KeyToggleDictionary = lookUp(settings[kKeyOnOffClovar].Value);
    state_.KeySelectWord = lookUp(settings[kKeySelectClovar].Value);
    UpdateFindShortcuts();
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

void TForm1::RebuildDictionaryMenu(bool loadDefault) {
    N16->clear();
    std::string problem;
    const int count = ReadDictionaryCatalog(state_.ProgramDir, state_.DictionaryCatalog, &problem,
                                            &state_.CatalogAsRead);
    if (!problem.empty()) {
        dialogs_.ShowMessage(this, MessageType::Error, QString::fromUtf8(problem.c_str()),
                             MessageButtons::Ok);
    }
    if (count < 1) {
        AskToLoadDictionaries(U("Словари можно всегда загрузить через меню Сервис - Словари"));
        return;
    }
    ShowDictionaryItems(-1);
    const QList<QAction*> items = N16->actions();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        if (entry.DefaultFlag != "1") continue;
        items[entry.Number]->setChecked(true);
        state_.ActiveDictionaryId = entry.Number;
        state_.ActiveDictionaryName = entry.Name;
        state_.ActiveDictionaryFile = entry.FileName;
        if (loadDefault && LoadActiveWords(entry.FileName)) {
            SetPanel(1, U("Словарь: ") + Q(entry.Name) + "(" + WordCount(state_) + ")");
        }
    }
}

void TForm1::ShowDictionaryItems(std::int32_t ticked) {
    N16->clear();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        QAction* item = N16->addAction(Q(entry.Name).replace('&', "&&"));
        item->setObjectName(QString("n%1").arg(entry.Number));
        item->setCheckable(true);
        item->setChecked(entry.Number == ticked);
        connect(item, &QAction::triggered, this, Reported([this, item] { Action1Execute(item); }));
    }
}

void TForm1::CloseActiveDictionary() {
    SaveAddedWords();
    for (QAction* item : N16->actions()) item->setChecked(false);
    ListBox1->HidePopup();
    state_.WordList.reset();
    state_.ActiveWordFileUnread = false;
    state_.ActiveDictionaryId = -1;
    SetDictionaryMode(false);
    SetPanel(1, U("Нажмите F8 для загрузки словаря "));
}

bool TForm1::OpenDictionary(std::int32_t number) {
    const DictionaryEntry* entry = CatalogEntry(number);
    if (!entry) return false;
    SaveAddedWords();
    ListBox1->HidePopup();
    state_.TypedPrefix.clear();
    state_.ActiveDictionaryName = entry->Name;
    state_.ActiveDictionaryFile = entry->FileName;
    if (!LoadActiveWords(entry->FileName)) return false;
    state_.ActiveDictionaryId = entry->Number;
    for (QAction* item : N16->actions()) {
        item->setChecked(item->objectName() == QString("n%1").arg(number));
    }
    SetPanel(1, U("Словарь: ") + Q(entry->Name) + "(" + WordCount(state_) + ")");
    SetDictionaryMode(true);
    return true;
}

// Loads the active dictionary, then puts it into sorted mode, which the lookup relies on; lines
// that repeat one another stay, so a later save writes back every line of the file. A file that
// cannot be read is reported and leaves an empty list.
bool TForm1::LoadActiveWords(const std::string& fileName) {
    DictionaryWords words;
    try {
        const ActionScope action("загрузка словаря «" + Cp1251ToUtf8(fileName) + "»");
        LoadWordFile(state_.ProgramDir, fileName, words);
        words.SetMode(WordListMode::Sorted);
    } catch (...) {
        // The list stays as it was (empty when there was none), and is never written over the
        // file it failed to read.
        if (!state_.WordList) state_.WordList.emplace();
        state_.ActiveWordFileUnread = true;
        SetPanel(1, U("Словарь ") + Q(state_.ActiveDictionaryName) + U(" не загружен"));
        ShowCurrentError();
        return false;
    }
    // A NUL byte ends a word file's text: what follows it was not read, so the file is kept.
    state_.ActiveWordFileUnread = words.EndedAtNul();
    if (words.EndedAtNul()) {
        dialogs_.ShowMessage(this, MessageType::Warning,
                             U("В файле словаря «") + Q(fileName) +
                                 U("» есть нулевой байт: слова после него не прочитаны. Новые "
                                   "слова в этот словарь не добавляются, чтобы файл остался цел."),
                             MessageButtons::Ok);
    }
    state_.WordList = std::move(words);
    OpenLearning(fileName);
    return true;
}

// The ranking of the words just loaded; files it cannot use are reported, never fatal.
void TForm1::OpenLearning(const std::string& fileName) {
    state_.Learning.emplace();
    state_.Learning->learnFromTyping = options_.learnFromTyping;
    try {
        for (const std::string& notice : state_.Learning->Open(state_.ProgramDir, fileName)) {
            Notice(NoticeKind::Learning, QString::fromStdString(notice));
        }
    } catch (...) {
        Notice(NoticeKind::Learning,
               QString::fromStdString(DescribeException(std::current_exception())));
    }
}

void TForm1::WordFinished(const std::string& word, char end) {
    if (word.empty() || !state_.Learning || !state_.WordList) return;
    state_.Learning->WordFinished(*state_.WordList, word);
    state_.Keystrokes.WordTyped(KeepLetters(word).size());
    if (EndsSentence(end) || end == '\r' || end == '\n') {
        state_.Learning->Ranking().BreakContext();
    }
    ShowSavedKeystrokes();
}

void TForm1::ShowSavedKeystrokes() {
    SetPanel(kSavedPanel, U("Сэкономлено нажатий: %1 %").arg(state_.Keystrokes.SavedPercent()));
}

void TForm1::AskToLoadDictionaries(const QString& declined) {
    const MessageResult answer = dialogs_.ShowMessage(
        this, MessageType::Confirmation, U("Загруженных словарей нет. Загрузить словари?"),
        MessageButtons::OkCancel);
    if (answer == MessageResult::Ok) {
        // Queued: at the start the window is still being made and the editor not yet joined.
        QTimer::singleShot(0, this, [this] { emit OpenDictionaryEditor(); });
        return;
    }
    dialogs_.ShowMessage(this, MessageType::Information, declined, MessageButtons::Ok);
    SetPanel(1, declined);
}

// Words added since the last save go to their file before the list is released or replaced.
void TForm1::SaveAddedWords() {
    if (state_.UnsavedWordCount > 0 && CanSaveActiveWords(state_)) {
        SaveWordFile(state_.ProgramDir, *state_.WordList, state_.ActiveDictionaryFile);
    }
    state_.UnsavedWordCount = 0;
    if (state_.Learning) state_.Learning->Save();
}

const DictionaryEntry* TForm1::CatalogEntry(std::int32_t number) const {
    for (const DictionaryEntry& e : state_.DictionaryCatalog) {
        if (e.Number == number) return &e;
    }
    return nullptr;
}

// Panel 1 with the active dictionary's name and word count after `prefix`.
void TForm1::ShowActiveDictionary(const char* prefix) {
    SetPanel(1, U(prefix) + Q(state_.ActiveDictionaryName) + " (" + WordCount(state_) + ")");
}

void TForm1::N18Click() {
    if (state_.DictionaryCatalog.empty()) {
        AskToLoadDictionaries(
            U("Словари можно всегда загрузить через меню Сервис - Редактор словарей"));
        return;
    }
    if (state_.DictionaryModeOn) {
        SaveAddedWords();
        ListBox1->HidePopup();
        SetDictionaryMode(false);
        ShowActiveDictionary("Нажмите F8 для загрузки словаря ");
        state_.WordList.reset();
    } else {
        const DictionaryEntry* entry = CatalogEntry(state_.ActiveDictionaryId);
        if (!entry) {
            dialogs_.ShowMessage(
                this, MessageType::Information,
                U("Для включения режима следует выбрать словарь в меню Сервис - Словари!"),
                MessageButtons::Ok);
            return;
        }
        SetPanel(1, U("Подождите, загрузка словаря.."));
        RepaintNow();
        state_.TypedPrefix.clear();
        state_.ActiveDictionaryName = entry->Name;
        state_.ActiveDictionaryFile = entry->FileName;
        if (!LoadActiveWords(entry->FileName)) {
            // No words to offer: the mode stays off, and the next F8 tries the file again.
            state_.WordList.reset();
            SetDictionaryMode(false);
            return;
        }
        ShowActiveDictionary("Словарь: ");
        SetDictionaryMode(true);
    }
}

void TForm1::Action1Execute(QAction* chosen) {
    ListBox1->HidePopup();  // its words are the old dictionary's
    const QString shown = panels_[1]->text();
    SetPanel(1, U("Подождите, загрузка словаря.."));
    RepaintNow();
    try {
        SaveAddedWords();
    } catch (...) {
        // The dictionary in use stays, its added words with it: the panel and the check marks
        // say so again.
        SetPanel(1, shown);
        for (QAction* item : N16->actions()) {
            item->setChecked(item->objectName() == QString("n%1").arg(state_.ActiveDictionaryId));
        }
        throw;
    }
    for (QAction* item : N16->actions()) item->setChecked(item == chosen);
    bool named = false;  // each item is named "n" + its entry's number
    const DictionaryEntry* entry = CatalogEntry(chosen->objectName().mid(1).toInt(&named));
    if (!named || !entry) return;
    state_.TypedPrefix.clear();
    state_.ActiveDictionaryId = entry->Number;
    state_.ActiveDictionaryName = entry->Name;
    state_.ActiveDictionaryFile = entry->FileName;
    if (!state_.DictionaryModeOn) {
        SetPanel(0, U("Режим словаря выключен"));
        SetPanel(1, U("Нажмите ") + Q(state_.KeyOnOffName) + U(" для загрузки словаря "));
        return;
    }
    if (!LoadActiveWords(entry->FileName)) return;
    ShowActiveDictionary("Словарь: ");
}

void TForm1::WordAdded(bool kept) {
    if (kept) {
        SetPanel(1, U("Загружен словарь: ") + Q(state_.ActiveDictionaryName) + "(" +
                        WordCount(state_) + "/" + QString::number(state_.UnsavedWordCount) + ")");
    } else {
        SetPanel(1, U("Слово не добавлено: словарь не загружен"));
    }
}

void TForm1::TakeSelectedWord() {
    ListBox1->TakeSelectedWord();
}

void TForm1::ExtendCandidates() {
    ListBox1->ExtendCandidates();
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
        KeepWindowGeometry();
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

void TForm1::N20Click() {
    desktop_.ShowHelpTopic("overview");
}

void TForm1::N21Click() {
    emit OpenAboutBox();
}

void TForm1::N26Click() {
    close();
}

// A panel is always as wide as its text, whichever path set it.
void TForm1::SetPanel(int panel, const QString& text) {
    panels_[panel]->setText(text);
    FitPanel(panel);
}

void TForm1::FitPanel(int panel) {
    QLabel* label = panels_[panel];
    const int width =
        sStatusBar1->fontMetrics().horizontalAdvance(label->text()) + 10 + 2 * label->frameWidth();
    if (panel == kSavedPanel || panel == kFiguresPanel) {
        // The figures give way first: they take the room a notice leaves, and a figure cut short
        // is read in full in its tooltip.
        label->setMinimumWidth(1);
        label->setMaximumWidth(width);
        label->setToolTip(label->text());
    } else if (panel == kNoticePanel) {
        // Read in full, but never wider than a notice needs to be read; the rest is in the
        // tooltip.
        label->setFixedWidth(std::min(width, kLongestNotice));
        label->setToolTip(label->text());
    } else {
        label->setFixedWidth(width);
    }
}

void TForm1::NVirtualKLAVAClick() {
    SetKeyboardShown(sPanel1->isHidden());
}

// The text area takes the keyboard's height when it hides and gives it back when it shows.
void TForm1::SetKeyboardShown(bool shown) {
    NVirtualKLAVA->setChecked(shown);
    BVirtualKlava->setEnabled(!shown);
    BNotVirtualKlava->setEnabled(shown);
    sPanel1->setVisible(shown);
    client_->Arrange();
}

void TForm1::NZbykKLAVAClick() {
    SetSoundOn(!BNotSound->isEnabled());
}

// The button that would repeat the current state is the disabled one. Without a sound output the
// sound stays off and the status bar says why.
void TForm1::SetSoundOn(bool on) {
    if (on && soundUnavailable_) {
        SetStandingNotice(U("Звук клавиш недоступен"), true);
        on = false;
    }
    if (on) {
        desktop_.PrepareSound([window = QPointer<TForm1>(this)] {
            if (!window) return;
            window->soundUnavailable_ = true;
            window->SetStandingNotice(U("Звук клавиш недоступен"), true);
            window->SetSoundOn(false);
        });
    }
    NZbykKLAVA->setChecked(on);
    BSound->setEnabled(!on);
    BNotSound->setEnabled(on);
}

void TForm1::LightKey(std::uint16_t code) {
    PanelVirtualKlava->LightKey(code);
}

void TForm1::KeysToLowerCase() {
    PanelVirtualKlava->SetKeysLowerCase();
}

void TForm1::CharacterTyped(std::uint64_t timestamp) {
    figures_->CharacterTyped(timestamp);
}

void TForm1::KeySound(int code, bool shifted) {
    if (NZbykKLAVA->isChecked()) PlayKeySound(code, shifted);
}

void TForm1::PlayKeySound(int code, bool shifted) {
    const std::optional<std::filesystem::path> file =
        KeySoundFile(soundFolder_, code, shifted, [](const std::filesystem::path& p) {
            std::error_code ec;
            return std::filesystem::exists(p, ec);
        });
    if (!file) return;
    // Kept in memory; read again only when the file changed.
    const KeySoundCache::Sound sound = keySounds_.Get(*file);
    if (!sound.problem.empty()) Notice(NoticeKind::Sound, QString::fromStdString(sound.problem));
    if (!sound.wav.empty()) desktop_.PlayWav(sound.wav, sound.id);
}

// The mode's flag, its text in panel 0 and the on/off button pair, always together.
void TForm1::SetDictionaryMode(bool on) {
    state_.DictionaryModeOn = on;
    SetPanel(0, on ? U("Режим словаря включен") : U("Режим словаря выключен"));
    BClovar->setEnabled(!on);
    BNotClovar->setEnabled(on);
    N18->setChecked(on);
}

void TForm1::RepaintNow() {
    sStatusBar1->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velaris
