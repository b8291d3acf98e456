#include "dialogs/t_form_clovari.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "core/dictionary/completion.h"
#include "core/dictionary/dictionary_catalog.h"
#include "core/dictionary/word_file.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "dialogs/word_list_model.h"
#include "dialogs/work_progress.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

constexpr std::size_t kFirstFill = 10001;  // words 0 to 10000
constexpr std::size_t kPage = 21;
// The filter of the file dialog OpenSlovar (its first letter is a Latin capital C).
const char kOpenSlovarFilter[] = "Cловари (*.txt)";
// The word pane's caption while no dictionary is open in it.
const char kEditorTitle[] = "Работа со словарём";

QFont WindowFont(int pixels, const char* family = "MS Sans Serif") {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// Wide enough for a long Russian word whole, beside the scroll bar: neighbours that differ only
// at their ends ("автодополнение", "автодополнения") must not both show as "автодополне…".
int WordColumnWidth(const QListView* view) {
    const int textMargins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    return view->fontMetrics().horizontalAdvance(U("человеконенавистничество")) + textMargins +
           view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * view->frameWidth() + 8;
}

// Without leading and trailing blanks and control characters.
QString Trimmed(const QString& text) {
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

}  // namespace

TForm_Clovari::TForm_Clovari(SharedState& state, Dialogs& dialogs, Desktop& desktop,
                             DictionaryWindow window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      state_(state),
      dialogs_(dialogs),
      desktop_(desktop),
      window_(std::move(window)) {
    setObjectName("Form_Clovari");
    setWindowTitle(U("Редактор словарей"));
    setFont(WindowFont(11));
    move(221, 211);
    BuildControls();
    resize(layout()->sizeHint().expandedTo(QSize(580, 456)));
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    FormCreate();
}

// Laid out rather than placed: the controls take the sizes their texts need at the desktop's
// fonts, and the word list takes what the window has to spare.
void TForm_Clovari::BuildControls() {
    auto button = [this](QWidget* parent, const char* name, const char* text) {
        auto* b = new QPushButton(U(text), parent);
        b->setObjectName(name);
        return b;
    };
    sGroupBox1 = new QGroupBox(U("Словари"), this);
    sGroupBox1->setObjectName("sGroupBox1");
    CheckListBox1 = new QListWidget(sGroupBox1);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setAccessibleName(U("Словари"));
    // Room for a dictionary's name; what the window has to spare goes to the words.
    CheckListBox1->setMinimumWidth(160);
    CheckListBox1->setMaximumWidth(240);
    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    BAddClovar = button(sGroupBox1, "BAddClovar", "Добавить");
    connect(BAddClovar, &QPushButton::clicked, this, Reported([this] { BAddClovarClick(); }));
    BDelClovar = button(sGroupBox1, "BDelClovar", "Удалить");
    connect(BDelClovar, &QPushButton::clicked, this, Reported([this] { BDelClovarClick(); }));
    auto* dictionaryButtons = new QHBoxLayout;
    dictionaryButtons->addWidget(BAddClovar);
    dictionaryButtons->addWidget(BDelClovar);
    auto* dictionaries = new QVBoxLayout(sGroupBox1);
    dictionaries->addWidget(CheckListBox1, 1);
    dictionaries->addLayout(dictionaryButtons);

    sGBInfoEdit = new QGroupBox(U(kEditorTitle), this);
    sGBInfoEdit->setObjectName("sGBInfoEdit");
    auto* sLabelFX1 = new QLabel(U("Слова в словаре"), sGBInfoEdit);
    sLabelFX1->setObjectName("sLabelFX1");
    sLabelFX1->setFont(WindowFont(19));
    sListBox1 = new QListView(sGBInfoEdit);
    sListBox1->setObjectName("sListBox1");
    sListBox1->setAccessibleName(sLabelFX1->text());
    sListBox1->setUniformItemSizes(true);
    sListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sListBox1->setMinimumWidth(WordColumnWidth(sListBox1));
    sLabelFX1->setBuddy(sListBox1);
    words_ = new WordListModel(sListBox1);
    sListBox1->setModel(words_);
    connect(sListBox1, &QListView::clicked, this, Reported([this] { sListBox1Click(); }));
    // A refill drops the selection without saying so; the buttons follow both.
    connect(words_, &QAbstractItemModel::modelReset, this, [this] { UpdateControls(); });
    connect(sListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateControls(); });
    connect(sListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateControls(); });
    auto* sLabel1 = new QLabel(U("Новое слово"), sGBInfoEdit);
    sLabel1->setObjectName("sLabel1");
    sLabel1->setFont(WindowFont(16, "Times New Roman"));
    sEdit1 = new QLineEdit(sGBInfoEdit);
    sEdit1->setObjectName("sEdit1");
    sEdit1->setAccessibleName(sLabel1->text());
    sLabel1->setBuddy(sEdit1);
    connect(sEdit1, &QLineEdit::textChanged, this, Reported([this] { sEdit1Change(); }));
    connect(sEdit1, &QLineEdit::textEdited, this, Reported([this] { JumpToTypedWord(); }));
    ButtonAdd = button(sGBInfoEdit, "ButtonAdd", "Добавить в словарь");
    connect(ButtonAdd, &QPushButton::clicked, this, Reported([this] { ButtonAddClick(); }));
    ButtonInsert = button(sGBInfoEdit, "ButtonInsert", "Заменить");
    connect(ButtonInsert, &QPushButton::clicked, this, Reported([this] { ButtonInsertClick(); }));
    ButtonSave = button(sGBInfoEdit, "ButtonSave", "Сохранить изменения в словаре");
    connect(ButtonSave, &QPushButton::clicked, this, Reported([this] { ButtonSaveClick(); }));
    ButtonDelete = button(sGBInfoEdit, "ButtonDelete", "Удалить слово");
    connect(ButtonDelete, &QPushButton::clicked, this, Reported([this] { ButtonDeleteClick(); }));
    auto* wordCommands = new QVBoxLayout;
    wordCommands->addWidget(sEdit1);
    for (QPushButton* b : {ButtonAdd, ButtonInsert, ButtonSave, ButtonDelete}) {
        b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
        wordCommands->addWidget(b);
    }
    wordCommands->addStretch();
    auto* editing = new QGridLayout(sGBInfoEdit);
    editing->addWidget(sLabelFX1, 0, 0);
    editing->addWidget(sLabel1, 0, 1, Qt::AlignBottom);
    editing->addWidget(sListBox1, 1, 0);
    editing->addLayout(wordCommands, 1, 1);
    editing->setColumnStretch(0, 1);

    sProgressBar1 = new QProgressBar(this);
    sProgressBar1->setObjectName("sProgressBar1");
    sProgressBar1->setTextVisible(false);
    ShowIdle(sProgressBar1);
    auto* BOK = button(this, "BOK", "OK");
    connect(BOK, &QPushButton::clicked, this, Reported([this] { BOKClick(); }));
    auto* BCanel = button(this, "BCanel", "Отмена");
    connect(BCanel, &QPushButton::clicked, this, Reported([this] { BCanelClick(); }));
    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(StatusBar1);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        panels_[i]->setMinimumWidth(50);
        StatusBar1->addWidget(panels_[i], i);  // the last panel takes the rest of the bar
    }
    panels_[0]->setFixedWidth(50);

    auto* panes = new QHBoxLayout;
    panes->addWidget(sGroupBox1);
    panes->addWidget(sGBInfoEdit, 1);
    auto* closing = new QHBoxLayout;
    closing->addWidget(sProgressBar1, 1);
    closing->addSpacing(16);
    closing->addWidget(BOK);
    closing->addWidget(BCanel);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(8, 4, 8, 8);
    content->addLayout(panes, 1);
    content->addLayout(closing);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addLayout(content, 1);
    window->addWidget(StatusBar1);
}

void TForm_Clovari::FormCreate() {
    EditWordList_.reset();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        auto* row = new QListWidgetItem(Q(entry.Name), CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(entry.DefaultFlag == "1" ? Qt::Checked : Qt::Unchecked);
    }
    unsavedEdits_ = 0;
    UpdateControls();
}

void TForm_Clovari::CheckListBox1Click() {
    OpenSelectedDictionary(Opening::Click);
}

void TForm_Clovari::CheckListBox1KeyUp() {
    OpenSelectedDictionary(Opening::KeyRelease);
}

// Opens the dictionary of the selected row in place of the one open before. The row of the
// dictionary already open keeps it as it is (a tick given to it, say, reloads nothing). The pane
// and its caption always belong to the selected row: a dictionary that cannot be opened leaves
// the pane empty and says so.
void TForm_Clovari::OpenSelectedDictionary(Opening how) {
    const std::optional<int> p = SelectedDictionaryRow();
    if (!p || (EditWordList_ && *p == openRow_)) return;
    if (!SaveOrDropEdits()) {
        const QSignalBlocker quiet(CheckListBox1);
        CheckListBox1->setCurrentRow(openRow_);
        UpdateControls();
        return;
    }
    const DictionaryEntry& entry = state_.DictionaryCatalog.at(static_cast<std::size_t>(*p));
    CloseEditedDictionary(U("Словарь «") + Q(entry.Name) + U("» не открыт"));
    // Words the add-word key gave this dictionary reach its file first, so the editor has them.
    if (entry.FileName == state_.ActiveDictionaryFile && state_.UnsavedWordCount > 0) {
        window_.saveAddedWords();
    }
    WorkProgress progress(sProgressBar1);
    DictionaryWords words;
    {
        const ActionScope action("загрузка словаря «" + Cp1251ToUtf8(entry.Name) + "»");
        LoadWordFile(state_.ProgramDir, entry.FileName, words);
    }
    progress.Done(30);
    if (words.EndedAtNul()) {
        dialogs_.ShowMessage(this, MessageType::Warning,
                             U("В файле словаря «") + Q(entry.FileName) +
                                 U("» есть нулевой байт: слова после него не прочитаны. Такой "
                                   "словарь не открывается в редакторе, чтобы файл остался цел."),
                             MessageButtons::Ok);
        return;
    }
    // The view shows the list in its own order, so a row is always the word's position.
    words.SetMode(WordListMode::Sorted);
    progress.Done(90);
    std::erase_if(state_.WordsAddedByKey,
                  [&](const SharedState::AddedWord& a) { return a.file == entry.FileName; });
    EditWordList_ = std::move(words);
    EditDictionaryFile = entry.FileName;
    openRow_ = *p;
    sGBInfoEdit->setTitle(U("Редактирование словаря ") + Q(entry.Name));
    SetCountPanel((how == Opening::Click ? U("Сейчас в словаре: ") : U("Сейчас в словаре ")) +
                  QString::number(EditWordList_->size()));
    FillWordView();
    progress.Done(100);
    UpdateControls();
}

// Nothing is open in the pane any more; `caption` says why.
void TForm_Clovari::CloseEditedDictionary(const QString& caption) {
    EditWordList_.reset();
    EditDictionaryFile.clear();
    openRow_ = -1;
    unsavedEdits_ = 0;
    words_->Show(nullptr, 0);
    sGBInfoEdit->setTitle(caption);
    SetCountPanel({});
    UpdateControls();
}

// The view's first rows; the rest of a large dictionary comes a page at a time.
void TForm_Clovari::FillWordView() {
    const std::size_t count = EditWordList_ ? EditWordList_->size() : 0;
    words_->Show(EditWordList_ ? &*EditWordList_ : nullptr, std::min(count, kFirstFill));
}

// Each command is enabled exactly when it can act on what is selected and typed.
void TForm_Clovari::UpdateControls() {
    const bool open = EditWordList_.has_value();
    const bool wordLong = Trimmed(sEdit1->text()).toUcs4().size() >= 2;
    BDelClovar->setEnabled(SelectedDictionaryRow().has_value());
    sEdit1->setEnabled(open);
    ButtonAdd->setEnabled(open && wordLong);
    ButtonInsert->setEnabled(open && wordLong && SelectedWordRow().has_value());
    ButtonSave->setEnabled(open && unsavedEdits_ > 0);
    ButtonDelete->setEnabled(open && sListBox1->selectionModel()->hasSelection());
}

std::optional<int> TForm_Clovari::SelectedDictionaryRow() const {
    const int p = CheckListBox1->currentRow();
    if (p < 0 || !CheckListBox1->item(p)->isSelected()) return std::nullopt;
    return p;
}

void TForm_Clovari::sListBox1Click() {
    TakeWordFromView(true);
}

void TForm_Clovari::sListBox1KeyUp(std::uint16_t key) {
    if (key == kVkDelete) {
        ButtonDeleteClick();
    } else {
        TakeWordFromView(key == kVkDown);
    }
}

// The selected row's word goes into sEdit1; with `page`, the second-to-last row shows up to 21
// more words (NextWordToShow is the view's row count).
void TForm_Clovari::TakeWordFromView(bool page) {
    const auto row = SelectedWordRow();
    if (row) sEdit1->setText(Q((*EditWordList_)[static_cast<std::size_t>(*row)]));
    if (page && row && *row == words_->rowCount() - 2) words_->Append(kPage);
}

void TForm_Clovari::sEdit1Change() {
    UpdateControls();
}

// Typing moves the view to the first word that begins with the text, found by bisection.
void TForm_Clovari::JumpToTypedWord() {
    if (!EditWordList_) return;
    std::string fragment;
    try {
        fragment = Cp1251Of(Trimmed(sEdit1->text()));
    } catch (const ConversionError&) {
        return;  // no word of the list holds such a character
    }
    const auto at = FindFirstMatch(*EditWordList_, fragment);
    if (!at) return;
    ShowRowsUpTo(*at);
    sListBox1->scrollTo(words_->index(static_cast<int>(*at)), QAbstractItemView::PositionAtTop);
}

// The row and a page after it (or as many rows as the view shows, when it is taller), so that
// the row can be shown at the top and paging goes on from there as usual.
void TForm_Clovari::ShowRowsUpTo(std::size_t position) {
    const int rowHeight = std::max(1, sListBox1->sizeHintForRow(0));
    const std::size_t page =
        std::max<std::size_t>(kPage, sListBox1->viewport()->height() / rowHeight + 1);
    const std::size_t shown = words_->Rows();
    if (position + 1 + page > shown) words_->Append(position + 1 + page - shown);
}

void TForm_Clovari::SelectWord(std::size_t position) {
    ShowRowsUpTo(position);
    const QModelIndex index = words_->index(static_cast<int>(position));
    sListBox1->setCurrentIndex(index);
    sListBox1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    sListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

std::optional<int> TForm_Clovari::SelectedWordRow() const {
    const QModelIndex current = sListBox1->currentIndex();
    if (!EditWordList_ || !current.isValid() || !sListBox1->selectionModel()->isSelected(current)) {
        return std::nullopt;
    }
    return current.row();
}

std::optional<std::string> TForm_Clovari::NewWord() {
    const QString text = Trimmed(sEdit1->text());
    if (!EditWordList_ || text.toUcs4().size() < 2) return std::nullopt;
    try {
        return Cp1251Of(text);
    } catch (const ConversionError&) {
        dialogs_.ShowMessage(this, MessageType::Information,
                             U("Слово «") + text +
                                 U("» нельзя записать в словарь: в нём есть знаки, которых нет в "
                                   "кодировке Windows-1251."),
                             MessageButtons::Ok);
        return std::nullopt;
    }
}

// A word already in the dictionary (the same but for letter case) is not added again: its row
// is shown instead.
void TForm_Clovari::ButtonAddClick() {
    const auto word = NewWord();
    if (!word) return;
    if (const auto present = EditWordList_->Find(*word)) {
        SelectWord(*present);
        return;
    }
    EditWordList_->Add(*word);
    WordsChanged(1, EditWordList_->Find(*word));
}

// The new word takes the selected word's place in the dictionary and goes to its own sorted row.
void TForm_Clovari::ButtonInsertClick() {
    const auto row = SelectedWordRow();
    if (!row) {
        UpdateControls();
        return;
    }
    const auto word = NewWord();
    if (!word) return;
    const auto present = EditWordList_->Find(*word);
    if (present && *present != static_cast<std::size_t>(*row)) {
        SelectWord(*present);
        return;
    }
    EditWordList_->Remove(static_cast<std::size_t>(*row));
    EditWordList_->Add(*word);
    WordsChanged(1, EditWordList_->Find(*word));
}

void TForm_Clovari::ButtonDeleteClick() {
    if (!EditWordList_) return;
    std::vector<int> rows;
    for (const QModelIndex& index : sListBox1->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) EditWordList_->Remove(static_cast<std::size_t>(row));
    std::optional<std::size_t> next;
    if (!EditWordList_->empty()) {
        next =
            std::min<std::size_t>(static_cast<std::size_t>(rows.back()), EditWordList_->size() - 1);
    }
    WordsChanged(rows.size(), next);
}

// After Add, Replace and Delete: the view refilled, `changed` more words to save.
void TForm_Clovari::WordsChanged(std::size_t changed, std::optional<std::size_t> select) {
    unsavedEdits_ += static_cast<int>(changed);
    FillWordView();
    SetCountPanel(U("Сейчас в словаре: (") + QString::number(EditWordList_->size()) + "/" +
                  QString::number(unsavedEdits_) + ")");
    if (select) SelectWord(*select);
    UpdateControls();
}

void TForm_Clovari::ButtonSaveClick() {
    if (!EditWordList_) return;
    const int unsaved = unsavedEdits_;
    unsavedEdits_ = 0;
    UpdateControls();
    bool tookIn = false;
    try {
        WorkProgress progress(sProgressBar1);
        const ActionScope action("сохранение словаря «" + Cp1251ToUtf8(EditDictionaryFile) + "»");
        tookIn = SaveEditedWords(state_, *EditWordList_, EditDictionaryFile);
        progress.Done(100);
    } catch (...) {
        // Not saved: the words still count as unsaved, so closing asks about them.
        unsavedEdits_ = unsaved;
        UpdateControls();
        throw;
    }
    // Words the add-word key or another copy of the program gave this dictionary meanwhile
    // joined the list.
    if (tookIn) FillWordView();
    SetCountPanel(U("Сейчас в словаре: (") + QString::number(EditWordList_->size()) + ")");
}

bool TForm_Clovari::SaveOrDropEdits() {
    if (!EditWordList_ || unsavedEdits_ == 0) return true;
    switch (dialogs_.ShowMessage(this, MessageType::Confirmation,
                                 U("Сохранить изменения в словаре?"),
                                 MessageButtons::YesNoCancel)) {
        case MessageResult::Yes:
            ButtonSaveClick();
            return true;
        case MessageResult::No:
            unsavedEdits_ = 0;
            UpdateControls();
            return true;
        default:
            return false;
    }
}

void TForm_Clovari::BAddClovarClick() {
    const auto file = dialogs_.OpenFileName(this, U("Открыть"), U(kOpenSlovarFilter));
    if (!file) return;
    const auto name =
        dialogs_.InputBox(this, U("Добавление нового словаря"), U("Дайте имя словарю:"),
                          U("№ ") + QString::number(state_.DictionaryCatalog.size() + 1));
    if (!name) return;
    std::string storedName;
    try {
        storedName = Cp1251Of(*name);
    } catch (const ConversionError&) {
        storedName = "|";  // a character the catalogue cannot hold makes the name invalid
    }
    ConvertedWords converted;
    AddDictionaryOutcome outcome;
    {
        const ActionScope action("добавление словаря «" + name->toStdString() + "»");
        outcome = AddDictionary(state_.ProgramDir, state_.DictionaryCatalog,
                                std::filesystem::path(file->toStdString()), storedName, &converted);
    }
    switch (outcome) {
        case AddDictionaryOutcome::AlreadyPresent:
            dialogs_.ShowMessage(this, MessageType::Information,
                                 U("Извините, но такой файл уже добавлен."), MessageButtons::Ok);
            return;
        case AddDictionaryOutcome::InvalidName:
            dialogs_.ShowMessage(this, MessageType::Information, U("Недопустимое имя словаря."),
                                 MessageButtons::Ok);
            return;
        case AddDictionaryOutcome::Added:
            break;
    }
    auto* row = new QListWidgetItem(*name, CheckListBox1);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
    CatalogChanged();
    if (converted.converted) {
        dialogs_.ShowMessage(
            this, MessageType::Information,
            U("Файл в кодировке UTF-8 переведён в кодировку словарей Windows-1251. Слов "
              "добавлено: ") +
                QString::number(converted.words) +
                U(", пропущено (в них есть знаки, которых нет в Windows-1251): ") +
                QString::number(converted.leftOut) + ".",
            MessageButtons::Ok);
    }
}

// The word file stays on disk. Nothing of the removed dictionary stays in the pane, and no other
// row takes the selection: the next command acts only on a row the user selects.
void TForm_Clovari::BDelClovarClick() {
    const std::optional<int> selected = SelectedDictionaryRow();
    if (!selected) return;
    const int p = *selected;
    if (openRow_ == p && !SaveOrDropEdits()) return;
    // The active dictionary goes: its added words are saved and dictionary mode goes off.
    if (state_.ActiveDictionaryId == p) window_.closeActiveDictionary();
    state_.ActiveDictionaryId = ActiveAfterRemoval(state_.ActiveDictionaryId, p);
    if (openRow_ == p || !EditWordList_) CloseEditedDictionary(U(kEditorTitle));
    RemoveCatalogEntry(state_.DictionaryCatalog, p);
    if (openRow_ > p) --openRow_;
    {
        const QSignalBlocker quiet(CheckListBox1);
        delete CheckListBox1->takeItem(p);
        CheckListBox1->clearSelection();
        CheckListBox1->setCurrentRow(openRow_);  // -1 unless another dictionary is open
    }
    UpdateControls();
    CatalogChanged();
}

// The main window's menu follows the catalogue at once, so its items never name other entries.
void TForm_Clovari::CatalogChanged() {
    window_.showDictionaryItems(state_.ActiveDictionaryId);
}

// The catalogue is written before anything else changes, so one that cannot be written leaves
// the editor and the window as they were.
void TForm_Clovari::BOKClick() {
    if (!SaveOrDropEdits()) return;
    int ticked = -1;
    for (int row = 0; row < CheckListBox1->count() && ticked < 0; ++row) {
        if (CheckListBox1->item(row)->checkState() == Qt::Checked) ticked = row;
    }
    // Another copy may have changed the catalogue meanwhile: the written one is merged, and the
    // ticked dictionary is found in it by the position the write gives back.
    auto markDefault = [this](int position) {
        const ActionScope action("запись списка словарей");
        return WriteCatalog(state_, state_.DictionaryCatalog, position);
    };
    if (ticked >= 0) {
        const int chosen = markDefault(ticked);
        window_.closeActiveDictionary();
        window_.showDictionaryItems(-1);
        close();
        if (chosen >= 0) window_.openDictionary(chosen);
        return;
    }
    const MessageResult answer = dialogs_.ShowMessage(
        this, MessageType::Confirmation,
        U("Выбрать словарь для загрузки по умолчанию? Отметьте нужный словарь галочкой"),
        MessageButtons::OkCancel);
    if (answer == MessageResult::Ok) markDefault(CheckListBox1->count() + 1);
    window_.closeActiveDictionary();
    close();
    window_.showDictionaryItems(-1);
}

void TForm_Clovari::BCanelClick() {
    close();
}

void TForm_Clovari::FormClose() {
    EditWordList_.reset();
    words_->Show(nullptr, 0);
}

void TForm_Clovari::closeEvent(QCloseEvent* event) {
    event->ignore();  // until the unsaved words are settled; a failed save keeps the editor
    bool settled = false;
    Reported([&] { settled = SaveOrDropEdits(); })();
    if (!settled) return;
    FormClose();
    event->accept();
}

void TForm_Clovari::FormKeyUp(std::uint16_t key) {
    if (key == kVkF1) desktop_.ShowHelpTopic(QStringLiteral("3"));
}

// Key preview: F1 from every control; the two lists' own key releases. A mouse button released
// over the dictionary list opens the row it selected, whether by a click or a drag.
bool TForm_Clovari::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == CheckListBox1->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Reported([this] { CheckListBox1Click(); })();
    }
    QWidget* receiver = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == receiver) {
        keysPressedHere_.insert(static_cast<QKeyEvent*>(event)->key());
    }
    if (event->type() == QEvent::KeyRelease && watched == receiver) {
        const auto* released = static_cast<QKeyEvent*>(event);
        if (!keysPressedHere_.contains(released->key()))
            return QWidget::eventFilter(watched, event);
        if (!released->isAutoRepeat()) keysPressedHere_.remove(released->key());
        const std::uint16_t key = VirtualKeyOf(*released);
        Reported([&] {
            if (watched == CheckListBox1) CheckListBox1KeyUp();
            if (watched == sListBox1) sListBox1KeyUp(key);
            FormKeyUp(key);
        })();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_Clovari::SetCountPanel(const QString& text) {
    panels_[1]->setText(text);
}

}  // namespace velaris
