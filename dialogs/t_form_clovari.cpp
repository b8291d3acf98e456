#include "dialogs/t_form_clovari.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "core/completion.h"
#include "core/cp1251.h"
#include "core/dictionary_catalog.h"
#include "core/errors.h"
#include "core/word_file.h"
#include "dialogs/word_list_model.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

constexpr std::size_t kFirstFill = 10001;  // words 0 to 10000
constexpr std::size_t kPage = 21;
constexpr int kBarLimit = 10000;
// The filter of the file dialog OpenSlovar (its first letter is a Latin capital C).
const char kOpenSlovarFilter[] = "Cловари (*.txt)";

QFont WindowFont(int pixels, const char* family = "MS Sans Serif") {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// The sizes of the controls were made for narrower fonts than this desktop may have: a caption
// that would not fit its control gets a smaller font instead of being cut.
void FitCaption(QWidget* control, const QString& caption, int margin) {
    QFont font = control->font();
    while (font.pixelSize() > 8 &&
           QFontMetrics(font).horizontalAdvance(caption) + margin > control->width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    control->setFont(font);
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
    setFixedSize(580, 456);
    BuildControls();
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    FormCreate();
}

void TForm_Clovari::BuildControls() {
    auto button = [this](QWidget* parent, const char* name, const char* text, QRect place) {
        auto* b = new QPushButton(U(text), parent);
        b->setObjectName(name);
        b->setGeometry(place);
        return b;
    };
    sGroupBox1 = new QGroupBox(U("Словари"), this);
    sGroupBox1->setObjectName("sGroupBox1");
    sGroupBox1->setGeometry(8, 0, 185, 385);
    CheckListBox1 = new QListWidget(sGroupBox1);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setGeometry(24, 32, 153, 289);
    connect(CheckListBox1, &QListWidget::clicked, this, Reported([this] { CheckListBox1Click(); }));
    BAddClovar = button(sGroupBox1, "BAddClovar", "Добавить", {16, 336, 75, 25});
    connect(BAddClovar, &QPushButton::clicked, this, Reported([this] { BAddClovarClick(); }));
    BDelClovar = button(sGroupBox1, "BDelClovar", "Удалить", {98, 339, 75, 24});
    connect(BDelClovar, &QPushButton::clicked, this, Reported([this] { BDelClovarClick(); }));

    sGBInfoEdit = new QGroupBox(U("Работа со словарём"), this);
    sGBInfoEdit->setObjectName("sGBInfoEdit");
    sGBInfoEdit->setGeometry(208, 0, 361, 385);
    auto* sLabelFX1 = new QLabel(U("Слова в словаре"), sGBInfoEdit);
    sLabelFX1->setObjectName("sLabelFX1");
    sLabelFX1->setGeometry(16, 16, 156, 30);
    sLabelFX1->setFont(WindowFont(19));
    sListBox1 = new QListView(sGBInfoEdit);
    sListBox1->setObjectName("sListBox1");
    sListBox1->setGeometry(16, 48, 113, 233);
    sListBox1->setUniformItemSizes(true);
    sListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    words_ = new WordListModel(sListBox1);
    sListBox1->setModel(words_);
    connect(sListBox1, &QListView::clicked, this, Reported([this] { sListBox1Click(); }));
    auto* sLabel1 = new QLabel(U("Новое слово"), sGBInfoEdit);
    sLabel1->setObjectName("sLabel1");
    sLabel1->setGeometry(136, 48, 85, 19);
    sLabel1->setFont(WindowFont(16, "Times New Roman"));
    sEdit1 = new QLineEdit(sGBInfoEdit);
    sEdit1->setObjectName("sEdit1");
    sEdit1->setGeometry(136, 72, 217, 21);
    connect(sEdit1, &QLineEdit::textChanged, this, Reported([this] { sEdit1Change(); }));
    connect(sEdit1, &QLineEdit::textEdited, this, Reported([this] { JumpToTypedWord(); }));
    ButtonAdd = button(sGBInfoEdit, "ButtonAdd", "Добавить в словарь", {136, 104, 169, 41});
    connect(ButtonAdd, &QPushButton::clicked, this, Reported([this] { ButtonAddClick(); }));
    ButtonInsert = button(sGBInfoEdit, "ButtonInsert", "Заменить", {135, 160, 169, 41});
    connect(ButtonInsert, &QPushButton::clicked, this, Reported([this] { ButtonInsertClick(); }));
    ButtonSave =
        button(sGBInfoEdit, "ButtonSave", "Сохранить изменения в словаре", {135, 216, 169, 41});
    connect(ButtonSave, &QPushButton::clicked, this, Reported([this] { ButtonSaveClick(); }));
    ButtonDelete = button(sGBInfoEdit, "ButtonDelete", "Удалить слово", {135, 272, 169, 41});
    connect(ButtonDelete, &QPushButton::clicked, this, Reported([this] { ButtonDeleteClick(); }));
    for (QPushButton* b : {ButtonAdd, ButtonInsert, ButtonSave, ButtonDelete}) {
        b->setFont(WindowFont(13));
    }
    for (QPushButton* b : findChildren<QPushButton*>()) FitCaption(b, b->text(), 12);
    for (QLabel* label : {sLabelFX1, sLabel1}) FitCaption(label, label->text(), 2);

    sProgressBar1 = new QProgressBar(this);
    sProgressBar1->setObjectName("sProgressBar1");
    sProgressBar1->setGeometry(256, 352, 265, 17);
    sProgressBar1->setTextVisible(false);
    auto* BOK = button(this, "BOK", "OK", {88, 400, 121, 33});
    connect(BOK, &QPushButton::clicked, this, Reported([this] { BOKClick(); }));
    auto* BCanel = button(this, "BCanel", "Отмена", {248, 400, 121, 33});
    connect(BCanel, &QPushButton::clicked, this, Reported([this] { BCanelClick(); }));
    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setGeometry(0, 437, 580, 19);
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(StatusBar1);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        panels_[i]->setMinimumWidth(50);
        StatusBar1->addWidget(panels_[i], i);  // the last panel takes the rest of the bar
    }
    panels_[0]->setFixedWidth(50);
}

void TForm_Clovari::FormCreate() {
    EditWordList_.reset();
    for (const DictionaryEntry& entry : state_.DictionaryCatalog) {
        auto* row = new QListWidgetItem(Q(entry.Name), CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(entry.DefaultFlag == "1" ? Qt::Checked : Qt::Unchecked);
    }
    unsavedEdits_ = 0;
    BDelClovar->setEnabled(false);
    sEdit1->setEnabled(false);
    for (QPushButton* b : {ButtonAdd, ButtonInsert, ButtonSave, ButtonDelete}) {
        b->setEnabled(false);
    }
    connect(sListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ButtonDelete->setEnabled(sListBox1->selectionModel()->hasSelection()); });
}

void TForm_Clovari::CheckListBox1Click() {
    OpenSelectedDictionary(Opening::Click);
}

void TForm_Clovari::CheckListBox1KeyUp() {
    OpenSelectedDictionary(Opening::KeyRelease);
}

// Opens the dictionary of the selected row in place of the one open before. The row of the
// dictionary already open keeps it as it is (a tick given to it, say, reloads nothing).
void TForm_Clovari::OpenSelectedDictionary(Opening how) {
    const int p = CheckListBox1->currentRow();
    const bool selected = p >= 0 && CheckListBox1->item(p)->isSelected();
    if (!selected || (EditWordList_ && p == openRow_)) {
        sEdit1->setEnabled(true);
        return;
    }
    if (!SaveOrDropEdits()) {
        const QSignalBlocker quiet(CheckListBox1);
        CheckListBox1->setCurrentRow(openRow_);
        return;
    }
    EditWordList_.reset();
    EditDictionaryFile.clear();
    openRow_ = -1;
    words_->Show(nullptr, 0);

    const DictionaryEntry& entry = state_.DictionaryCatalog.at(static_cast<std::size_t>(p));
    BDelClovar->setEnabled(true);
    sGBInfoEdit->setTitle(U("Редактирование словаря ") + Q(entry.Name));
    // Words the add-word key gave this dictionary reach its file first, so the editor has them.
    if (entry.FileName == state_.ActiveDictionaryFile && state_.UnsavedWordCount > 0) {
        window_.saveAddedWords();
    }
    DictionaryWords words;
    {
        const ActionScope action("загрузка словаря «" + Cp1251ToUtf8(entry.Name) + "»");
        LoadWordFile(state_.ProgramDir, entry.FileName, words);
    }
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
    std::erase_if(state_.WordsAddedByKey,
                  [&](const SharedState::AddedWord& a) { return a.file == entry.FileName; });
    EditWordList_ = std::move(words);
    EditDictionaryFile = entry.FileName;
    openRow_ = p;
    SetCountPanel((how == Opening::Click ? U("Сейчас в словаре: ") : U("Сейчас в словаре ")) +
                  QString::number(EditWordList_->size()));
    SetProgressMaximum();
    FillWordView(how == Opening::KeyRelease);
    sEdit1->setEnabled(true);
}

void TForm_Clovari::FillWordView(bool addToBar) {
    const std::size_t count = EditWordList_ ? EditWordList_->size() : 0;
    const std::size_t shown = std::min(count, kFirstFill);
    words_->Show(EditWordList_ ? &*EditWordList_ : nullptr, shown);
    // The bar's steps, one per word: i × 100 / D, each added to the position after a key release.
    const std::size_t d = count < static_cast<std::size_t>(kBarLimit) ? count : kBarLimit;
    long long position = addToBar ? sProgressBar1->value() : 0;
    for (std::size_t i = 0; i < shown; ++i) {
        const long long step = static_cast<long long>(i * 100 / d);
        position = addToBar ? position + step : step;
        if (position >= sProgressBar1->maximum()) break;
    }
    sProgressBar1->setValue(
        static_cast<int>(std::min<long long>(position, sProgressBar1->maximum())));
}

void TForm_Clovari::SetProgressMaximum() {
    const std::size_t count = EditWordList_ ? EditWordList_->size() : 0;
    sProgressBar1->setMaximum(
        count >= static_cast<std::size_t>(kBarLimit) ? kBarLimit : static_cast<int>(count));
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
    sEdit1->setEnabled(true);
    if (page && row && *row == words_->rowCount() - 2) words_->Append(kPage);
}

void TForm_Clovari::sEdit1Change() {
    const bool wordLong = Trimmed(sEdit1->text()).toUcs4().size() >= 2;
    ButtonAdd->setEnabled(wordLong);
    ButtonInsert->setEnabled(wordLong && SelectedWordRow().has_value());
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

// The row and a page after it, so that the row can be shown at the top and paging goes on
// from there as usual.
void TForm_Clovari::ShowRowsUpTo(std::size_t position) {
    const std::size_t shown = words_->Rows();
    if (position + 1 + kPage > shown) words_->Append(position + 1 + kPage - shown);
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
        ButtonInsert->setEnabled(false);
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
    SetProgressMaximum();
    FillWordView();
    ButtonSave->setEnabled(true);
    unsavedEdits_ += static_cast<int>(changed);
    SetCountPanel(U("Сейчас в словаре: (") + QString::number(EditWordList_->size()) + "/" +
                  QString::number(unsavedEdits_) + ")");
    if (select) SelectWord(*select);
}

void TForm_Clovari::ButtonSaveClick() {
    if (!EditWordList_) return;
    const int unsaved = unsavedEdits_;
    unsavedEdits_ = 0;
    ButtonSave->setEnabled(false);
    bool tookIn = false;
    try {
        const ActionScope action("сохранение словаря «" + Cp1251ToUtf8(EditDictionaryFile) + "»");
        tookIn = SaveEditedWords(state_, *EditWordList_, EditDictionaryFile);
    } catch (...) {
        // Not saved: the words still count as unsaved, so closing asks about them.
        unsavedEdits_ = unsaved;
        ButtonSave->setEnabled(true);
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
            ButtonSave->setEnabled(false);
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

void TForm_Clovari::BDelClovarClick() {
    const int p = CheckListBox1->currentRow();
    if (p < 0 || !CheckListBox1->item(p)->isSelected()) return;
    // The active dictionary goes: its added words are saved and dictionary mode goes off.
    if (state_.ActiveDictionaryId == p) window_.closeActiveDictionary();
    state_.ActiveDictionaryId = ActiveAfterRemoval(state_.ActiveDictionaryId, p);
    delete CheckListBox1->takeItem(p);
    RemoveCatalogEntry(state_.DictionaryCatalog, p);
    if (openRow_ == p) openRow_ = -1;
    if (openRow_ > p) --openRow_;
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
        U("Выбрать словарь для загрузки по умолчанию? Отмете нужный словарь галочкой"),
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

// Key preview: F1 from every control; the two lists' own key releases.
bool TForm_Clovari::eventFilter(QObject* watched, QEvent* event) {
    QWidget* receiver = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == receiver) {
        keysPressedHere_.insert(static_cast<QKeyEvent*>(event)->key());
    }
    if (event->type() == QEvent::KeyRelease && watched == receiver) {
        const auto* released = static_cast<QKeyEvent*>(event);
        if (!keysPressedHere_.contains(released->key())) return QWidget::eventFilter(watched, event);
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
