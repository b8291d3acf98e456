#include "editor/active_dictionary.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/dictionary/word_file.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "editor/completion_popup.h"
#include "editor/status_panels.h"
#include "editor/typist_learning.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

constexpr int kModePanel = StatusPanels::kModePanel;
constexpr int kDictionaryPanel = StatusPanels::kDictionaryPanel;

QString WordCount(const SharedState& state) {
    return QString::number(state.WordList ? state.WordList->size() : 0);
}

// Each item is named "n" + its entry's number.
QString ItemName(std::int32_t number) {
    return QString("n%1").arg(number);
}

}  // namespace

ActiveDictionary::ActiveDictionary(SharedState& state, Dialogs& dialogs, StatusPanels& panels,
                                   Parts parts, QWidget* window)
    : QObject(window),
      state_(state),
      dialogs_(dialogs),
      panels_(panels),
      parts_(parts),
      window_(window) {}

void ActiveDictionary::ApplyStartState(const ProgramSettings& settings) {
    const bool on = settings[kClovar].Value == "1";
    if (on) {
        state_.WordList.emplace();
    } else {
        parts_.popup->HidePopup();
        panels_.SetPanel(kDictionaryPanel, U("Нажмите ") + Q(settings[kKeyOnOffClovar].Value) +
                                               U(" для загрузки словаря "));
    }
    SetMode(on);
}

// The mode's flag, its text in the first panel and the switch, always together.
void ActiveDictionary::SetMode(bool on) {
    state_.DictionaryModeOn = on;
    panels_.SetPanel(kModePanel, on ? U("Режим словаря включен") : U("Режим словаря выключен"));
    parts_.modeSwitch.Show(on);
}

void ActiveDictionary::RebuildMenu(bool loadDefault) {
    parts_.menu->clear();
    std::string problem;
    const int count = ReadDictionaryCatalog(state_.ProgramDir, state_.DictionaryCatalog, &problem,
                                            &state_.CatalogAsRead);
    if (!problem.empty()) {
        dialogs_.ShowMessage(window_, MessageType::Error, QString::fromUtf8(problem.c_str()),
                             MessageButtons::Ok);
    }
    if (count < 1) {
        AskToLoadDictionaries(U("Словари можно всегда загрузить через меню Сервис - Словари"));
        return;
    }
    ShowItems(-1);
    const QList<QAction*> items = parts_.menu->actions();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        if (entry.DefaultFlag != "1") continue;
        items[entry.Number]->setChecked(true);
        state_.ActiveDictionaryId = entry.Number;
        state_.ActiveDictionaryName = entry.Name;
        state_.ActiveDictionaryFile = entry.FileName;
        if (loadDefault && LoadWords(entry.FileName)) {
            panels_.SetPanel(kDictionaryPanel,
                             U("Словарь: ") + Q(entry.Name) + "(" + WordCount(state_) + ")");
        }
    }
}

void ActiveDictionary::ShowItems(std::int32_t ticked) {
    parts_.menu->clear();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        QAction* item = parts_.menu->addAction(Q(entry.Name).replace('&', "&&"));
        item->setObjectName(ItemName(entry.Number));
        item->setCheckable(true);
        item->setChecked(entry.Number == ticked);
        connect(item, &QAction::triggered, this, Reported([this, item] { Choose(item); }));
    }
}

void ActiveDictionary::TickItem(std::int32_t number) {
    for (QAction* item : parts_.menu->actions()) {
        item->setChecked(item->objectName() == ItemName(number));
    }
}

// Words added since the last save go to their file before the list is released or replaced.
void ActiveDictionary::SaveAddedWords() {
    if (state_.UnsavedWordCount > 0 && CanSaveActiveWords(state_)) {
        SaveWordFile(state_.ProgramDir, *state_.WordList, state_.ActiveDictionaryFile);
    }
    state_.UnsavedWordCount = 0;
    if (state_.Learning) state_.Learning->Save();
}

void ActiveDictionary::Close() {
    SaveAddedWords();
    for (QAction* item : parts_.menu->actions()) item->setChecked(false);
    parts_.popup->HidePopup();
    state_.WordList.reset();
    state_.ActiveWordFileUnread = false;
    state_.ActiveDictionaryId = -1;
    SetMode(false);
    panels_.SetPanel(kDictionaryPanel, U("Нажмите F8 для загрузки словаря "));
}

bool ActiveDictionary::Open(std::int32_t number) {
    const DictionaryEntry* entry = CatalogEntry(number);
    if (!entry) return false;
    SaveAddedWords();
    parts_.popup->HidePopup();
    MakeActive(*entry);
    if (!LoadWords(entry->FileName)) return false;
    state_.ActiveDictionaryId = entry->Number;
    TickItem(number);
    panels_.SetPanel(kDictionaryPanel,
                     U("Словарь: ") + Q(entry->Name) + "(" + WordCount(state_) + ")");
    SetMode(true);
    return true;
}

// The words typed so far belong to the dictionary before.
void ActiveDictionary::MakeActive(const DictionaryEntry& entry) {
    state_.TypedPrefix.clear();
    state_.ActiveDictionaryName = entry.Name;
    state_.ActiveDictionaryFile = entry.FileName;
}

// Loads the active dictionary, then puts it into sorted mode, which the lookup relies on; lines
// that repeat one another stay, so a later save writes back every line of the file. A file that
// cannot be read is reported and leaves an empty list.
bool ActiveDictionary::LoadWords(const std::string& fileName) {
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
        panels_.SetPanel(kDictionaryPanel,
                         U("Словарь ") + Q(state_.ActiveDictionaryName) + U(" не загружен"));
        dialogs_.ShowMessage(window_, MessageType::Error,
                             QString::fromStdString(DescribeException(std::current_exception())),
                             MessageButtons::Ok);
        return false;
    }
    // A NUL byte ends a word file's text: what follows it was not read, so the file is kept.
    state_.ActiveWordFileUnread = words.EndedAtNul();
    if (words.EndedAtNul()) {
        dialogs_.ShowMessage(window_, MessageType::Warning,
                             U("В файле словаря «") + Q(fileName) +
                                 U("» есть нулевой байт: слова после него не прочитаны. Новые "
                                   "слова в этот словарь не добавляются, чтобы файл остался цел."),
                             MessageButtons::Ok);
    }
    state_.WordList = std::move(words);
    parts_.learning->Open(fileName);
    return true;
}

const DictionaryEntry* ActiveDictionary::CatalogEntry(std::int32_t number) const {
    for (const DictionaryEntry& e : state_.DictionaryCatalog) {
        if (e.Number == number) return &e;
    }
    return nullptr;
}

// The dictionary panel with the active dictionary's name and word count after `prefix`.
void ActiveDictionary::ShowActive(const char* prefix) {
    panels_.SetPanel(kDictionaryPanel,
                     U(prefix) + Q(state_.ActiveDictionaryName) + " (" + WordCount(state_) + ")");
}

void ActiveDictionary::AskToLoadDictionaries(const QString& declined) {
    const MessageResult answer = dialogs_.ShowMessage(
        window_, MessageType::Confirmation, U("Загруженных словарей нет. Загрузить словари?"),
        MessageButtons::OkCancel);
    if (answer == MessageResult::Ok) {
        // Queued: at the start the window is still being made and the editor not yet joined.
        QTimer::singleShot(0, this, [this] { emit EditorWanted(); });
        return;
    }
    dialogs_.ShowMessage(window_, MessageType::Information, declined, MessageButtons::Ok);
    panels_.SetPanel(kDictionaryPanel, declined);
}

void ActiveDictionary::ToggleMode() {
    if (state_.DictionaryCatalog.empty()) {
        AskToLoadDictionaries(
            U("Словари можно всегда загрузить через меню Сервис - Редактор словарей"));
        return;
    }
    if (state_.DictionaryModeOn) {
        SaveAddedWords();
        parts_.popup->HidePopup();
        SetMode(false);
        ShowActive("Нажмите F8 для загрузки словаря ");
        state_.WordList.reset();
        return;
    }
    const DictionaryEntry* entry = CatalogEntry(state_.ActiveDictionaryId);
    if (!entry) {
        dialogs_.ShowMessage(
            window_, MessageType::Information,
            U("Для включения режима следует выбрать словарь в меню Сервис - Словари!"),
            MessageButtons::Ok);
        return;
    }
    panels_.SetPanel(kDictionaryPanel, U("Подождите, загрузка словаря.."));
    panels_.RepaintNow();
    MakeActive(*entry);
    if (!LoadWords(entry->FileName)) {
        // No words to offer: the mode stays off, and the next F8 tries the file again.
        state_.WordList.reset();
        SetMode(false);
        return;
    }
    ShowActive("Словарь: ");
    SetMode(true);
}

void ActiveDictionary::Choose(QAction* chosen) {
    parts_.popup->HidePopup();  // its words are the old dictionary's
    const QString shown = panels_.PanelText(kDictionaryPanel);
    panels_.SetPanel(kDictionaryPanel, U("Подождите, загрузка словаря.."));
    panels_.RepaintNow();
    try {
        SaveAddedWords();
    } catch (...) {
        // The dictionary in use stays, its added words with it: the panel and the check marks
        // say so again.
        panels_.SetPanel(kDictionaryPanel, shown);
        TickItem(state_.ActiveDictionaryId);
        throw;
    }
    for (QAction* item : parts_.menu->actions()) item->setChecked(item == chosen);
    bool named = false;
    const DictionaryEntry* entry = CatalogEntry(chosen->objectName().mid(1).toInt(&named));
    if (!named || !entry) return;
    state_.ActiveDictionaryId = entry->Number;
    MakeActive(*entry);
    if (!state_.DictionaryModeOn) {
        panels_.SetPanel(kModePanel, U("Режим словаря выключен"));
        panels_.SetPanel(kDictionaryPanel,
                         U("Нажмите ") + Q(state_.KeyOnOffName) + U(" для загрузки словаря "));
        return;
    }
    if (!LoadWords(entry->FileName)) return;
    ShowActive("Словарь: ");
}

void ActiveDictionary::ShowWordAdded(bool kept) {
    if (kept) {
        panels_.SetPanel(kDictionaryPanel, U("Загружен словарь: ") +
                                               Q(state_.ActiveDictionaryName) + "(" +
                                               WordCount(state_) + "/" +
                                               QString::number(state_.UnsavedWordCount) + ")");
    } else {
        panels_.SetPanel(kDictionaryPanel, U("Слово не добавлено: словарь не загружен"));
    }
}

}  // namespace velaris
