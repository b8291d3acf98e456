#include "dialogs/t_form_params.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "core/settings/font_text.h"
#include "core/spelling/spelling.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/punctuation.h"
#include "core/typing/typing.h"
#include "dialogs/params_checks.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/font_mapping.h"
#include "platform/key_codes.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

const char* const kRulePictures[5] = {"б_з_б >> бз_Б", "б_з_б >> бз_б", "бз_б >> б_з_б",
                                      "б_з_б >> б_зб", "б_з_б >> бзб"};
// A line typed carelessly (spaces before signs, some after, none after others, a hyphenated word
// and a dash), for the sample of the groups.
const char kCarelessLine[] = "да ,нет. а что-то и да -нет (в скобках )и всё !";

// The settings file keeps its comments as they always were; shown as hints, they are spelt right.
QString SpeltForScreen(QString comment) {
    return comment.replace(U("Горячия"), U("Горячая")).replace(U("текужего"), U("текущего"));
}

// configP.ini's hotkey entries, with their names and comments in the file.
struct HotkeyEntry {
    SettingIndex entry;
    const char* name;
    const char* comment;
};
const HotkeyEntry kHotkeyEntries[kHotkeyCount] = {
    {kKeyKClovar, "KeyKClovar", "Горячия клавиша для перехода к списку"},
    {kKeyExitClovar, "KeyExitClovar", "Горячия клавиша для возвращения к тексту"},
    {kKeyAddClovar, "KeyAddClovar", "Горячия клавиша для добавления нового слова в список"},
    {kKeyOnOffClovar, "KeyOnOffClovar",
     "Горячия клавиша для включения или отключения текужего списка"},
    {kKeySelectClovar, "KeySelectClovar", "Горячия клавиша для выбора слова в списке"},
};

struct HotkeyRow {
    std::size_t index;  // in HotkeyNames
    const char* control;
    const char* label;
};
// As the page shows them: configP.ini's five, then the program's own.
const HotkeyRow kHotkeyRows[kAllHotkeys] = {
    {kKeyKClovar - kKeyKClovar, "KV_K_CLOVAR", "Клавиша для перехода к словарю................"},
    {kKeySelectClovar - kKeyKClovar, "KV_SELECT_CLOVA", "Клавиша подтверждения выбора слова....."},
    {kKeyExitClovar - kKeyKClovar, "KV_EXIT_CLOVAR",
     "Клавиша выхода из словаря.........................."},
    {kKeyAddClovar - kKeyKClovar, "KV_ADD_CLOVA", "Клавиша для добавления слова к словарю..."},
    {kKeyOnOffClovar - kKeyKClovar, "KV_ON_OFF_CLOVAR", "Клавиша включения/выключения словаря.. "},
    {kTakeFirstHotkey, "ComboTakeFirst",
     "Взять первое слово......................................"},
    {kSwitchLayoutHotkey, "ComboSwitchLayout",
     "Сменить раскладку......................................."},
};

std::string Cut100(const QString& text) {
    return Cp1251Of(text).substr(0, kValueCapacity);
}

// A row's label as a message quotes it, without the dots that lead to the box.
QString RowName(std::size_t index) {
    QString name;
    for (const HotkeyRow& row : kHotkeyRows) {
        if (row.index == index) name = U(row.label);
    }
    while (name.endsWith('.') || name.endsWith(' ')) name.chop(1);
    return name;
}

// An editable box that keeps exactly what is typed: nothing completed, no case changed by an
// item that differs only in case, nothing typed added to the list. Its items can still be
// chosen.
void KeepTyped(QComboBox* box) {
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->lineEdit()->setMaxLength(int(kValueCapacity));
}

// The stored text, and the item that is that text when there is one, so the list's keys go on
// from it.
void ShowStored(QComboBox* box, const QString& text) {
    const int item = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) box->setCurrentIndex(item);
    box->setEditText(text);
}

// The list of a hotkey box shows each stored name with its Russian description ("DOWN — стрелка
// вниз"), while the items and the box keep the bare name that the settings file stores.
class DescribedKeyDelegate : public QStyledItemDelegate {
  public:
    DescribedKeyDelegate(std::span<const KeyName> keys, QObject* parent)
        : QStyledItemDelegate(parent), keys_(keys) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString name = value.toString();
        const KeyName* key = FindKeyName(keys_, name.toStdString());
        if (!key) return QStyledItemDelegate::displayText(value, locale);
        return name + U(" — ") + U(key->description);
    }

  private:
    std::span<const KeyName> keys_;
};

// The Russian name of the key hotkey `index` has under `name`; empty for no key.
QString KeyDescriptionFor(std::size_t index, const std::string& name) {
    const KeyName* key = FindKeyName(HotkeyKeyNames(index), name);
    return key ? U(key->description) : QString();
}

// Refuses a character that a punctuation group cannot keep, as it is typed or pasted.
class GroupValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const Cp1251Text bytes = ToCp1251(input);
        if (!bytes.displaced.isEmpty()) return Invalid;
        for (const char c : bytes.bytes) {
            if (!GroupCanHold(c)) return Invalid;
        }
        return Acceptable;
    }
};

QLabel* Bold(const char* text, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(U(text), parent);
    if (name) label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

TFormParams::TFormParams(const std::filesystem::path& programDir, Dialogs& dialogs,
                         Desktop& desktop, SettingsWindow window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      programDir_(programDir),
      dialogs_(dialogs),
      desktop_(desktop),
      window_(std::move(window)) {
    setObjectName("TFormParams");
    setWindowTitle(U("Параметры поведения программы"));
    resize(576, 365);
    BuildPages();
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    FormCreate();
}

void TFormParams::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    sPageControl1 = new QTabWidget(this);
    sPageControl1->setObjectName("sPageControl1");
    layout->addWidget(sPageControl1);

    // "При загрузке"
    auto* page1 = new QWidget;
    page1->setObjectName("sTabSheet1");
    auto* grid1 = new QGridLayout(page1);
    ChClovar = new QCheckBox(
        U("Включать режим словаря, выбранного по умолчанию, при запуске программы?"), page1);
    ChClovar->setObjectName("ChClovar");
    grid1->addWidget(ChClovar, 0, 0, 1, 2);
    auto sample = [page1](const char* name, int width) {
        auto* label = new QLabel(U("Образец текста"), page1);
        label->setObjectName(name);
        label->setFixedSize(width, 33);
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));  // cream
        label->setPalette(palette);
        return label;
    };
    FontText = sample("FontText", 313);
    FontClovar = sample("FontClovar", 145);
    auto* sButton1 = new QPushButton(U("Шрифт текста"), page1);
    sButton1->setObjectName("sButton1");
    auto* sButton3 = new QPushButton(U("Шрифт текста в словаре"), page1);
    sButton3->setObjectName("sButton3");
    fontTextMark_ = new QLabel(page1);
    fontClovarMark_ = new QLabel(page1);
    grid1->addWidget(FontText, 1, 0);
    grid1->addWidget(sButton1, 1, 1);
    grid1->addWidget(fontTextMark_, 2, 0, 1, 2);
    grid1->addWidget(FontClovar, 3, 0);
    grid1->addWidget(sButton3, 3, 1);
    grid1->addWidget(fontClovarMark_, 4, 0, 1, 2);
    ChSound = new QCheckBox(U("Включать звуковую клавиатуру при запуске программы?"), page1);
    ChSound->setObjectName("ChSound");
    ChVirtualKLAVA =
        new QCheckBox(U("Включать виртуальную клавиатуру при запуске программы?"), page1);
    ChVirtualKLAVA->setObjectName("ChVirtualKLAVA");
    grid1->addWidget(ChSound, 5, 0, 1, 2);
    grid1->addWidget(ChVirtualKLAVA, 6, 0, 1, 2);
    grid1->setRowStretch(7, 1);
    sPageControl1->addTab(page1, U("При загрузке"));
    connect(sButton1, &QPushButton::clicked, this, &TFormParams::sButton1Click);
    connect(sButton3, &QPushButton::clicked, this, &TFormParams::sButton3Click);

    // "Общие"
    auto* page2 = new QWidget;
    page2->setObjectName("sTabSheet2");
    auto* grid2 = new QGridLayout(page2);
    ChSaveDoc = new QCheckBox(U("Сохранять документ каждые"), page2);
    ChSaveDoc->setObjectName("ChSaveDoc");
    PeriodSaveComboBox = new QComboBox(page2);
    PeriodSaveComboBox->setObjectName("PeriodSaveComboBox");
    PeriodSaveComboBox->setEditable(true);
    PeriodSaveComboBox->addItems({"0", "5", "10", "30", "60"});
    KeepTyped(PeriodSaveComboBox);
    PeriodSaveComboBox->setAccessibleName(U("Период автосохранения, минут"));
    auto* period = new QHBoxLayout;
    period->addWidget(ChSaveDoc);
    period->addWidget(PeriodSaveComboBox);
    auto* sLabel7 = new QLabel(U("минут (0 — автосохранение отключено)"), page2);
    sLabel7->setObjectName("sLabel7");
    period->addWidget(sLabel7);
    period->addStretch();
    grid2->addLayout(period, 0, 0, 1, 3);
    auto* sLabel6 = new QLabel(
        U("Документ без имени сохраняется в папку «несохраненые» в папке программы."), page2);
    sLabel6->setObjectName("sLabel6");
    grid2->addWidget(sLabel6, 1, 0, 1, 3);
    grid2->addWidget(Bold("Действия:", page2, "sLabel8"), 2, 0, 1, 3);
    const char* numberNames[5] = {"sLabel9", "sLabel11", "sLabel13", "sLabel15", "sLabel17"};
    const char* pictureNames[5] = {"sLabel10", "sLabel12", "sLabel14", "sLabel16", "sLabel18"};
    const char* numbers[5] = {"1.", "2.", "3.", "4.", "5."};
    for (int i = 0; i < 5; ++i) {
        edits_[i] = new QLineEdit(page2);
        edits_[i]->setObjectName(QString("Edit%1").arg(i + 1));
        QFont font = edits_[i]->font();
        font.setBold(true);
        font.setPointSize(10);
        edits_[i]->setFont(font);
        edits_[i]->setValidator(new GroupValidator(edits_[i]));
        edits_[i]->setToolTip(
            U("Знаки группы %1. «0» ввести нельзя: он разделяет группы в файле настроек. В "
              "группе не больше %2 знаков, во всех пяти вместе — не больше %3.")
                .arg(i + 1)
                .arg(kGroupCapacity)
                .arg(kValueCapacity - (3 * kGroupCount + 1)));
        edits_[i]->setAccessibleName(U("Группа %1").arg(i + 1));
        connect(edits_[i], &QLineEdit::inputRejected, this, [edit = edits_[i]] {
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), edit->toolTip(), edit);
        });
        grid2->addWidget(Bold(numbers[i], page2, numberNames[i]), 3 + i, 0);
        grid2->addWidget(edits_[i], 3 + i, 1);
        grid2->addWidget(Bold(kRulePictures[i], page2, pictureNames[i]), 3 + i, 2);
        connect(edits_[i], &QLineEdit::textChanged, this, &TFormParams::ShowSample);
        connect(edits_[i], &QLineEdit::textChanged, this, &TFormParams::LimitGroups);
    }
    sample_ = new QLabel(page2);
    sample_->setObjectName("PunctuationSample");
    grid2->addWidget(sample_, 8, 0, 1, 3);
    auto* order = new QHBoxLayout;
    auto* orderLabel = new QLabel(U("Порядок слов в подсказке:"), page2);
    orderLabel->setObjectName("LabelOrder");
    ComboOrder = new QComboBox(page2);
    ComboOrder->setObjectName("ComboOrder");
    ComboOrder->addItems({U("по частоте употребления"), U("по алфавиту (как в словаре)")});
    ComboOrder->setAccessibleName(orderLabel->text());
    orderLabel->setBuddy(ComboOrder);
    order->addWidget(orderLabel);
    order->addWidget(ComboOrder);
    order->addStretch();
    grid2->addLayout(order, 9, 0, 1, 3);
    // The program's own options, one check box a row, each saying what it does in its tooltip.
    auto option = [page2, grid2](const char* name, const char* caption, const char* tip, int row) {
        auto* box = new QCheckBox(U(caption), page2);
        box->setObjectName(name);
        box->setAccessibleName(box->text());
        if (tip) box->setToolTip(U(tip));
        grid2->addWidget(box, row, 0, 1, 3);
        return box;
    };
    ChLearn = option("ChLearn", "Учиться на набранном тексте", nullptr, 10);
    ChTypographic = option("ChTypographic", "Типографские кавычки и тире",
                           "В режиме словаря кавычка \" становится « или », знак «-» между "
                           "пробелами — тире «—», три точки — многоточием «…»",
                           11);
    ChRowDigits =
        option("ChRowDigits", "Номера слов в подсказке (Alt+цифра)",
               "Рядом с каждым словом подсказки стоит его номер; Alt и цифра берут это слово", 12);
    ChEnding =
        option("ChEnding", "Показывать окончание слова в строке",
               "Ненабранная часть первого слова подсказки видна серым сразу за курсором", 13);
    ChLayoutFix = option("ChLayoutFix", "Исправлять раскладку",
                         "В режиме словаря слово, набранное не в той раскладке (ghbdtn), в конце "
                         "слова становится верным (привет); Ctrl+Z возвращает набранное",
                         14);
    ChSpelling = option("ChSpelling", "Проверять орфографию",
                        "Слова, которых нет ни в словаре орфографии, ни в открытом словаре, "
                        "подчёркиваются красной волнистой линией",
                        15);
    if (window_.spellingInstalled && !window_.spellingInstalled()) {
        ChSpelling->setEnabled(false);
        ChSpelling->setToolTip(U(kInstallSpellingHint));
    }
    grid2->setRowStretch(16, 1);
    sPageControl1->addTab(page2, U("Общие"));
    connect(ChSaveDoc, &QCheckBox::clicked, this, &TFormParams::ChSaveDocClick);

    // "Горячие клавиши"
    auto* page3 = new QWidget;
    page3->setObjectName("sTabSheet3");
    auto* grid3 = new QGridLayout(page3);
    for (int row = 0; row < int(kAllHotkeys); ++row) {
        const HotkeyRow& r = kHotkeyRows[row];
        const std::span<const KeyName> keys = HotkeyKeyNames(r.index);
        auto* combo = new QComboBox(page3);
        combo->setObjectName(r.control);
        combo->setEditable(true);
        for (const KeyName& key : keys) {
            combo->addItem(QString::fromLatin1(key.name));
            combo->setItemData(combo->count() - 1,
                               QString::fromLatin1(key.name) + U(" — ") + U(key.description),
                               Qt::AccessibleTextRole);
        }
        combo->setItemDelegate(new DescribedKeyDelegate(keys, combo));
        combo->setMaxVisibleItems(int(keys.size()));
        // The list is as wide as its longest description, not as the narrow box.
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(
                                          combo->itemData(i, Qt::AccessibleTextRole).toString()));
        }
        combo->view()->setMinimumWidth(widest +
                                       2 * combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        KeepTyped(combo);
        hotkeys_[r.index] = combo;
        auto* label = new QLabel(U(r.label), page3);
        label->setBuddy(combo);
        combo->setAccessibleName(RowName(r.index));
        // A warning wraps within what the row leaves, so it never widens the dialog.
        auto* clash = new QLabel(page3);
        clash->setWordWrap(true);
        clash->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QPalette warning = clash->palette();
        warning.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
        clash->setPalette(warning);
        clashes_[r.index] = clash;
        // What the key in the box is called in Russian, the warning under it.
        auto* described = new QLabel(page3);
        described->setObjectName(QString("Describe_") + r.control);
        described->setWordWrap(true);
        described->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        descriptions_[r.index] = described;
        auto* notes = new QVBoxLayout;
        notes->setSpacing(0);
        notes->addWidget(described);
        notes->addWidget(clash);
        grid3->addWidget(label, row, 0);
        grid3->addWidget(combo, row, 1);
        grid3->addLayout(notes, row, 2);
        connect(combo, &QComboBox::editTextChanged, this, &TFormParams::MarkHotkeyClashes);
    }
    hotkeys_[kTakeFirstHotkey]->setToolTip(
        U("Клавиша, которая берёт в текст первое слово подсказки; она хранится в файле "
          "velaris2.ini"));
    hotkeys_[kSwitchLayoutHotkey]->setToolTip(
        U("Клавиша, которая переводит выделенный текст или слово перед курсором в другую "
          "раскладку (ghbdtn ⇄ привет); она хранится в файле velaris2.ini"));
    grid3->setColumnStretch(2, 1);
    grid3->setRowStretch(int(kAllHotkeys), 1);
    sPageControl1->addTab(page3, U("Горячие клавиши"));

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption, const char* hint,
                                  void (TFormParams::*handler)()) {
        auto* b = new QPushButton(U(caption), this);
        b->setObjectName(name);
        b->setToolTip(U(hint));
        connect(b, &QPushButton::clicked, this, Reported([this, handler] { (this->*handler)(); }));
        buttons->addWidget(b);
    };
    button("BOK", "ОК", "Применяет настройки и закрывает окно", &TFormParams::BOKClick);
    button("BCancel", "Отмена", "Отменяет текущие изменения", &TFormParams::BCancelClick);
    buttons->addStretch();
    button("sButton2", "Настройки по умолчанию", "Все изменения удаляются",
           &TFormParams::sButton2Click);
    layout->addLayout(buttons);
}

// The controls from the stored settings (the defaults when the file cannot be read). The
// punctuation boxes show the stored groups as they are, an empty one empty, so OK keeps them.
void TFormParams::FormCreate() {
    ProgramSettings settings;
    try {
        settings = ReadSettings(programDir_, true);
    } catch (const FileError&) {
        settings = DefaultSettings();
    }
    ChVirtualKLAVA->setChecked(settings[kVirtualKLABA].Value == "1");
    ChSound->setChecked(settings[kZbykKLABA].Value == "1");
    ChClovar->setChecked(settings[kClovar].Value == "1");
    ChSaveDoc->setChecked(settings[kSavePeriod].Value != "0");
    ShowStored(PeriodSaveComboBox, Q(settings[kSavePeriod].Value));
    auto fontOf = [](const std::string& text) {
        try {
            return FontChoiceOf(TextToFont(text));
        } catch (const ConversionError&) {
            return FontChoiceOf(TextToFont(DefaultSettings()[kFontText].Value));
        }
    };
    auto show = [this](QLabel* sample, QLabel* mark, const FontChoice& choice) {
        sample->setFont(choice.font);
        QPalette palette = sample->palette();
        palette.setColor(QPalette::WindowText, choice.color);
        sample->setPalette(palette);
        MarkMissingLetters(sample, mark);
    };
    fontTextChoice_ = fontOf(settings[kFontText].Value);
    fontClovarChoice_ = fontOf(settings[kFontClovar].Value);
    show(FontText, fontTextMark_, fontTextChoice_);
    show(FontClovar, fontClovarMark_, fontClovarChoice_);
    for (std::size_t i = 0; i < kHotkeyCount; ++i) {
        const SettingEntry& entry = settings[kKeyKClovar + i];
        openedHotkeys_[i] = Q(entry.Value);
        ShowStored(hotkeys_[i], openedHotkeys_[i]);
        hotkeys_[i]->setToolTip(SpeltForScreen(Q(entry.Comment)));
    }
    PunctuationTable stored;
    ParsePunctuationRules(stored, settings[kDeistvia].Value);
    for (int i = 0; i < 5; ++i) edits_[i]->setText(Q(stored.rows[i + 1].chars));
    const ProgramOptions options = ReadProgramOptions(programDir_);
    ComboOrder->setCurrentIndex(options.rankByUse ? 0 : 1);
    ChLearn->setChecked(options.learnFromTyping);
    ChTypographic->setChecked(options.typographic);
    ChRowDigits->setChecked(options.rowDigits);
    ChEnding->setChecked(options.endingInLine);
    ChLayoutFix->setChecked(options.layoutFix);
    ChSpelling->setChecked(options.spelling);
    openedHotkeys_[kTakeFirstHotkey] = QString::fromStdString(options.takeFirstKey);
    ShowStored(hotkeys_[kTakeFirstHotkey], openedHotkeys_[kTakeFirstHotkey]);
    openedHotkeys_[kSwitchLayoutHotkey] = QString::fromStdString(options.switchLayoutKey);
    ShowStored(hotkeys_[kSwitchLayoutHotkey], openedHotkeys_[kSwitchLayoutHotkey]);
    ShowSample();
    MarkHotkeyClashes();
}

ProgramSettings TFormParams::RecordFromControls() const {
    ProgramSettings r{};
    r[kClovar] = {"Clovar", ChClovar->isChecked() ? "1" : "0",
                  Cp("0-словарь не загружаеться, 1-загружаеться")};
    r[kVirtualKLABA] = {"VirtualKLABA", ChVirtualKLAVA->isChecked() ? "1" : "0",
                        Cp("Виртуальная клавиатура 0-выключена, 1-включена")};
    r[kZbykKLABA] = {"ZbikKLABA", ChSound->isChecked() ? "1" : "0",
                     Cp("Звуковая клавиатура 0-выключена, 1-включена")};
    r[kSavePeriod] = {"SavePeriod",
                      ChSaveDoc->isChecked() ? Cut100(PeriodSaveComboBox->currentText()) : "0",
                      Cp("Время автосохранения документа в минутах. 0 - автосохранение отключено")};
    r[kFontText] = {"FontText", FontToText(DescriptionOf(fontTextChoice_)),
                    Cp("шрифт в поле ввода текста")};
    r[kFontClovar] = {"FontClovar", FontToText(DescriptionOf(fontClovarChoice_)),
                      Cp("шрифт в списке слов")};
    for (const HotkeyEntry& hotkey : kHotkeyEntries) {
        r[hotkey.entry] = {hotkey.name, Cut100(hotkeys_[hotkey.entry - kKeyKClovar]->currentText()),
                           Cp(hotkey.comment)};
    }
    r[kDeistvia] = {"Deistvai", DeistviaOf(Groups()).substr(0, kValueCapacity), ""};
    return r;
}

ProgramOptions TFormParams::OptionsFromControls() const {
    ProgramOptions options;
    options.rankByUse = ComboOrder->currentIndex() == 0;
    options.learnFromTyping = ChLearn->isChecked();
    options.typographic = ChTypographic->isChecked();
    options.takeFirstKey = hotkeys_[kTakeFirstHotkey]->currentText().toStdString();
    options.switchLayoutKey = hotkeys_[kSwitchLayoutHotkey]->currentText().toStdString();
    options.rowDigits = ChRowDigits->isChecked();
    options.endingInLine = ChEnding->isChecked();
    options.layoutFix = ChLayoutFix->isChecked();
    options.spelling = ChSpelling->isChecked();
    return options;
}

GroupTexts TFormParams::Groups() const {
    GroupTexts groups;
    for (std::size_t i = 0; i < kGroupCount; ++i) groups[i] = Cp1251Of(edits_[i]->text());
    return groups;
}

// Each box takes no more than its group and the whole stored value still hold.
void TFormParams::LimitGroups() {
    GroupTexts groups;
    for (std::size_t i = 0; i < kGroupCount; ++i) groups[i] = ToCp1251(edits_[i]->text()).bytes;
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        edits_[i]->setMaxLength(int(std::max(GroupRoom(groups, i), groups[i].size())));
    }
}

// What OK must not store, shown in its box: a group the file would not give back as it is, a
// hotkey whose key another hotkey or a menu command already has (Qt would give that key to
// neither). True when OK may go on.
bool TFormParams::CheckControls() {
    const auto refuse = [this](QWidget* page, QWidget* box, const QString& text) {
        dialogs_.ShowMessage(this, MessageType::Error, text, MessageButtons::Ok);
        sPageControl1->setCurrentWidget(page);
        box->setFocus();
        return false;
    };
    if (const std::optional<GroupProblem> problem = CheckGroups(Groups())) {
        return refuse(edits_[problem->index]->parentWidget(), edits_[problem->index],
                      QString::fromStdString(problem->reason));
    }
    HotkeyNames names;
    for (std::size_t i = 0; i < kAllHotkeys; ++i) names[i] = Cp1251Of(hotkeys_[i]->currentText());
    const auto clashes = HotkeyClashes(names);
    // The row the user changed is the one to mend; a clash already stored, the first one.
    std::optional<std::size_t> shown;
    for (const HotkeyRow& row : kHotkeyRows) {
        if (!clashes[row.index]) continue;
        if (!shown) shown = row.index;
        if (hotkeys_[row.index]->currentText() != openedHotkeys_[row.index]) {
            shown = row.index;
            break;
        }
    }
    if (!shown) return true;
    const std::size_t i = *shown;
    const QString taker =
        clashes[i]->hotkey
            ? U("уже выбрана в строке «") + RowName(*clashes[i]->hotkey) + U("»")
            : U("занята командой «") + QString::fromStdString(clashes[i]->command) + U("»");
    return refuse(hotkeys_[i]->parentWidget(), hotkeys_[i],
                  U("«") + RowName(i) + U("»: клавиша ") + hotkeys_[i]->currentText() + " " +
                      taker + U(". Выберите другую клавишу."));
}

// Stores and applies. A period that is no whole number stops OK after the switches (nothing is
// written). The file is written before a restart is asked for, so the close cannot lose it.
void TFormParams::BOKClick() {
    if (!CheckControls()) return;
    const ProgramSettings record = RecordFromControls();
    const std::string& period = record[kSavePeriod].Value;
    if (const SavePeriod parsed = ParseSavePeriod(period); !parsed.problem.empty()) {
        window_.applySwitches(ChVirtualKLAVA->isChecked(), ChSound->isChecked());
        dialogs_.ShowMessage(this, MessageType::Error,
                             U("Период автосохранения «") + Q(period) + U("» ") +
                                 QString::fromStdString(parsed.problem) + U("."),
                             MessageButtons::Ok);
        return;
    }
    const bool keysFound = window_.applySettings(record);
    WriteSettings(programDir_, record);  // a failure is shown by the top-level handler
    const ProgramOptions options = OptionsFromControls();
    WriteProgramOptions(programDir_, options);
    if (window_.applyOptions) window_.applyOptions(options);
    if (!keysFound) {
        dialogs_.ShowMessage(this, MessageType::Error, U("Перезапустите программу"),
                             MessageButtons::Ok);
        hide();
        window_.closeProgram();
        return;
    }
    dialogs_.ShowMessage(this, MessageType::Information, U("Новые настройки приняты"),
                         MessageButtons::Ok);
    hide();
}

void TFormParams::BCancelClick() {
    hide();
}

void TFormParams::sButton2Click() {
    WriteSettings(programDir_, ReadSettings(programDir_, false));
    dialogs_.ShowMessage(this, MessageType::Information, U("Параметры восстановлены"),
                         MessageButtons::Ok);
}

void TFormParams::sButton1Click() {
    ChooseFont(FontText, window_.setTextFont);
}

void TFormParams::sButton3Click() {
    ChooseFont(FontClovar, window_.setListFont);
}

// Each button's font dialog opens at its own sample's font. The choice goes to the sample and to
// the main window at once.
void TFormParams::ChooseFont(QLabel* sample, const std::function<void(const FontChoice&)>& apply) {
    FontChoice& current = sample == FontText ? fontTextChoice_ : fontClovarChoice_;
    const std::optional<FontChoice> choice = dialogs_.ChooseFont(this, current);
    if (!choice) return;
    current = *choice;
    sample->setFont(choice->font);
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, choice->color);
    sample->setPalette(palette);
    MarkMissingLetters(sample, sample == FontText ? fontTextMark_ : fontClovarMark_);
    if (apply) apply(*choice);
}

void TFormParams::ChSaveDocClick() {
    PeriodSaveComboBox->setEditText(QStringLiteral("0"));
}

void TFormParams::FormKeyUp(std::uint16_t key) {
    if (key == kVkF1) desktop_.ShowHelpTopic(QStringLiteral("22"));
    if (key == kVkEscape) hide();
}

// A key that reached the dialog itself: no control used it, and it was not pressed in another
// window (a message box or the font dialog closed by it).
void TFormParams::keyPressEvent(QKeyEvent* event) {
    keysPressedHere_.insert(event->key());
    QWidget::keyPressEvent(event);
}

// Key preview: the dialog sees every key released in any of its controls, when the key was
// pressed here.
bool TFormParams::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowDeactivate) keysPressedHere_.clear();
    // Once per key: where it was delivered, not again as it travels up to the parents.
    QWidget* receiver = focusWidget() ? focusWidget() : this;
    if (event->type() == QEvent::KeyRelease && watched == receiver) {
        const auto* released = static_cast<QKeyEvent*>(event);
        if (!keysPressedHere_.contains(released->key()))
            return QWidget::eventFilter(watched, event);
        if (!released->isAutoRepeat()) keysPressedHere_.remove(released->key());
        Reported([this, key = VirtualKeyOf(*released)] { FormKeyUp(key); })();
    }
    return QWidget::eventFilter(watched, event);
}

// A careless line through the groups as they are being edited, by the editor's own rules.
void TFormParams::ShowSample() {
    std::string deistvia;
    for (int i = 0; i < 5; ++i) {
        const Cp1251Text chars = ToCp1251(edits_[i]->text());
        // Not a literal + a temporary string: GCC 12 warns falsely (-Wrestrict) on that.
        deistvia += '0';
        deistvia += std::to_string(i + 1) + "." + chars.bytes;
    }
    PunctuationTable table;
    ParsePunctuationRules(table, deistvia + "0");
    sample_->setText(U("Набрано: ") + U(kCarelessLine) + U("\nПолучится: ") +
                     Q(SpaceAsTyped(table, Cp(kCarelessLine))));
}

// Beside each hotkey, its key in Russian, and a mark when another of the seven already has it or
// a menu command uses it (OK refuses that).
void TFormParams::MarkHotkeyClashes() {
    HotkeyNames names;
    for (std::size_t i = 0; i < kAllHotkeys; ++i) {
        names[i] = ToCp1251(hotkeys_[i]->currentText()).bytes;
        descriptions_[i]->setText(KeyDescriptionFor(i, names[i]));
        hotkeys_[i]->setAccessibleDescription(descriptions_[i]->text());
    }
    const auto clashes = HotkeyClashes(names);
    for (std::size_t i = 0; i < kAllHotkeys; ++i) {
        QString warning;
        if (clashes[i]) {
            warning = clashes[i]->hotkey ? U("совпадает с другой")
                                         : U("занята командой «") +
                                               QString::fromStdString(clashes[i]->command) + U("»");
        }
        clashes_[i]->setText(warning);
    }
}

void TFormParams::MarkMissingLetters(QLabel* sample, QLabel* mark) {
    const QFontMetrics metrics(sample->font());
    bool all = metrics.inFontUcs4(0x0401) && metrics.inFontUcs4(0x0451);
    for (char32_t c = 0x0410; c <= 0x044F && all; ++c) all = metrics.inFontUcs4(c);
    mark->setText(all ? QString() : U("В этом шрифте нет части русских букв"));
}

}  // namespace velaris
