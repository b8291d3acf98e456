// The settings dialog beside the real main window, joined as the start-up joins them: what OK
// writes and applies, autosave, the restart path, the defaults button, fonts, the stored groups,
// F1 and Esc, and the marks that help users.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "core/settings/font_text.h"
#include "core/typing/punctuation.h"
#include "dialogs/params_checks.h"
#include "dialogs/t_form_params.h"
#include "platform/font_mapping.h"
#include "platform/qt_dialogs.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class ParamsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<TFormParams> params_;
    bool closeAsked_ = false;

    template <typename T>
    T* Control(const char* name) {
        return params_->findChild<T*>(name);
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    std::string File() { return ReadFile(Dir() / "configP.ini"); }
    QString Panel(int i) { return form_->findChild<QLabel*>(QString("Panel%1").arg(i))->text(); }
    // Focus on a box, its text selected, then typed over key by key.
    void TypeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QStringList Messages() {
        QStringList texts;
        for (const auto& m : dialogs_->messages) texts << m.text;
        return texts;
    }

    // The window with the stored settings as given, then a dialog joined to it; its message
    // boxes and font dialog are scripted unless real ones are given.
    void Open(const ProgramSettings& settings = DefaultSettings(), Dialogs* dialogs = nullptr) {
        WriteSettings(Dir(), settings);
        StartWindow();
        dialogs_->messages.clear();
        params_ = std::make_unique<TFormParams>(
            Dir(), dialogs ? *dialogs : *dialogs_, *desktop_,
            SettingsWindow{
                [this](const ProgramSettings& s) {
                    return form_->ApplySettings(s, TForm1::SettingsSource::Dialog);
                },
                [this](bool keyboard, bool sound) { form_->ApplySwitches(keyboard, sound); },
                [this](const FontChoice& f) { form_->SetTextFont(f); },
                [this](const FontChoice& f) { form_->SetListFont(f); },
                [this] { closeAsked_ = true; },
                [this](const ProgramOptions& o) { form_->ApplyOptions(o); },
                [this] { return form_->SpellingInstalled(); }},
            nullptr);
        params_->show();
        params_->activateWindow();  // keys go to the dialog, as when the user works in it
        QVERIFY(QTest::qWaitForWindowActive(params_.get()));
    }

  private slots:
    void init() {
        SetUpWindowFixture();
        closeAsked_ = false;
    }
    void cleanup() {
        params_.reset();
        TearDownWindowFixture();
    }

    void okWithoutChangesWritesThePartsFileAndApplies() {
        Open();
        QCOMPARE(params_->windowTitle(), U("Параметры поведения программы"));
        QVERIFY(params_->windowFlags() & Qt::WindowStaysOnTopHint);
        Click("BOK");
        QCOMPARE(File(),
                 ReadFile(std::filesystem::path(VELARIS_FIXTURES) / "dialog_ok_configP.ini"));
        QCOMPARE(Messages(), QStringList({U("Новые настройки приняты")}));
        QVERIFY(params_->isHidden());
        QCOMPARE(Panel(2), U("Автосохранение выключено."));
        QVERIFY(!closeAsked_);
    }

    void rankingOptionsGoToTheProgramsOwnFileAndApplyAtOnce() {
        Open();
        auto* order = Control<QComboBox>("ComboOrder");
        auto* learn = Control<QCheckBox>("ChLearn");
        QCOMPARE(order->currentIndex(), 0);  // by use, learning: the defaults
        QVERIFY(learn->isChecked());
        order->setCurrentIndex(1);
        learn->setChecked(false);
        Click("BOK");
        QCOMPARE(ReadProgramOptions(Dir()), (ProgramOptions{false, false}));
        QVERIFY(!form_->State().RankByUse);
        QCOMPARE(form_->Options(), (ProgramOptions{false, false}));
        // configP.ini as without the options
        QCOMPARE(File(),
                 ReadFile(std::filesystem::path(VELARIS_FIXTURES) / "dialog_ok_configP.ini"));
        params_.reset();
        Open();
        QCOMPARE(Control<QComboBox>("ComboOrder")->currentIndex(), 1);
        QVERIFY(!Control<QCheckBox>("ChLearn")->isChecked());
    }

    // Typographic quotes and dashes: off at first, kept in the program's own file, applied at once.
    void typographicOptionGoesToTheProgramsOwnFile() {
        Open();
        auto* typographic = Control<QCheckBox>("ChTypographic");
        QVERIFY(typographic);
        QCOMPARE(typographic->text(), U("Типографские кавычки и тире"));
        QVERIFY(!typographic->accessibleName().isEmpty());
        QVERIFY(!typographic->isChecked());
        typographic->setChecked(true);
        Click("BOK");
        QVERIFY(ReadProgramOptions(Dir()).typographic);
        QVERIFY(form_->Options().typographic);
        QCOMPARE(File(),
                 ReadFile(std::filesystem::path(VELARIS_FIXTURES) / "dialog_ok_configP.ini"));
        params_.reset();
        Open();
        QVERIFY(Control<QCheckBox>("ChTypographic")->isChecked());
    }

    // The take-first key and the popup's digits and ending: the program's own file, read when
    // the dialog opens and written by OK, configP.ini as it was.
    void takeFirstKeyAndPopupOptionsGoToTheProgramsOwnFile() {
        Open();
        auto* takeFirst = Control<QComboBox>("ComboTakeFirst");
        auto* digits = Control<QCheckBox>("ChRowDigits");
        auto* ending = Control<QCheckBox>("ChEnding");
        QVERIFY(takeFirst && digits && ending);
        QCOMPARE(digits->text(), U("Номера слов в подсказке (Alt+цифра)"));
        QCOMPARE(ending->text(), U("Показывать окончание слова в строке"));
        QCOMPARE(takeFirst->currentText(), QString("TAB"));  // the defaults
        QCOMPARE(Control<QLabel>("Describe_ComboTakeFirst")->text(), U("клавиша табуляции (Tab)"));
        QVERIFY(digits->isChecked() && ending->isChecked());
        // Tab is this key's alone: configP.ini's hotkeys keep their list.
        QCOMPARE(takeFirst->itemText(0), QString("TAB"));
        QCOMPARE(takeFirst->count(), int(kKeyNames.size()) + 1);
        QCOMPARE(Control<QComboBox>("KV_K_CLOVAR")->findText("TAB"), -1);

        takeFirst->setEditText("F4");
        digits->setChecked(false);
        ending->setChecked(false);
        Click("BOK");
        QCOMPARE(Messages(), QStringList({U("Новые настройки приняты")}));
        ProgramOptions expected;
        expected.takeFirstKey = "F4";
        expected.rowDigits = false;
        expected.endingInLine = false;
        QCOMPARE(ReadProgramOptions(Dir()), expected);
        QCOMPARE(form_->Options(), expected);
        QCOMPARE(File(),
                 ReadFile(std::filesystem::path(VELARIS_FIXTURES) / "dialog_ok_configP.ini"));
        params_.reset();
        Open();
        QCOMPARE(Control<QComboBox>("ComboTakeFirst")->currentText(), QString("F4"));
        QVERIFY(!Control<QCheckBox>("ChRowDigits")->isChecked());
        QVERIFY(!Control<QCheckBox>("ChEnding")->isChecked());
    }

    // The layout fix and its hand key, likewise.
    void layoutOptionsGoToTheProgramsOwnFile() {
        Open();
        auto* fix = Control<QCheckBox>("ChLayoutFix");
        auto* hand = Control<QComboBox>("ComboSwitchLayout");
        QVERIFY(fix && hand);
        QCOMPARE(fix->text(), U("Исправлять раскладку"));
        QVERIFY(fix->isChecked());
        QCOMPARE(hand->currentText(), QString("SHIFT+PAUSE"));
        QCOMPARE(Control<QLabel>("Describe_ComboSwitchLayout")->text(),
                 U("Shift и клавиша паузы (Shift+Pause)"));
        QCOMPARE(hand->count(), int(kSwitchLayoutKeyNames.size()));

        fix->setChecked(false);
        hand->setEditText("F12");
        Click("BOK");
        ProgramOptions expected;
        expected.layoutFix = false;
        expected.switchLayoutKey = "F12";
        QCOMPARE(ReadProgramOptions(Dir()), expected);
        QCOMPARE(form_->Options(), expected);
        params_.reset();
        Open();
        QVERIFY(!Control<QCheckBox>("ChLayoutFix")->isChecked());
        QCOMPARE(Control<QComboBox>("ComboSwitchLayout")->currentText(), QString("F12"));
    }

    void autosavePeriod() {
        Open();
        auto* check = Control<QCheckBox>("ChSaveDoc");
        auto* period = Control<QComboBox>("PeriodSaveComboBox");
        check->click();
        QCOMPARE(period->currentText(), U("0"));  // every click sets the period to "0"
        period->setEditText("10");
        Click("BOK");
        auto* timer = form_->findChild<QTimer*>("TimerSave");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 600000);
        QCOMPARE(Panel(2), U("Автосохранение включено."));
        QCOMPARE(ReadSettings(Dir(), true)[kSavePeriod].Value, std::string("10"));

        check->click();  // off
        Click("BOK");
        QVERIFY(!timer->isActive());
        QCOMPARE(Panel(2), U("Автосохранение выключено."));
        QCOMPARE(ReadSettings(Dir(), true)[kSavePeriod].Value, std::string("0"));

        // Not a whole number: the switches are applied, then OK stops; nothing is written.
        const std::string before = File();
        params_->show();
        check->click();
        period->setEditText("abc");
        Control<QCheckBox>("ChVirtualKLAVA")->setChecked(false);
        dialogs_->messages.clear();
        Click("BOK");
        QVERIFY(Messages().join("").contains(U("«abc» не является целым числом минут")));
        QCOMPARE(File(), before);
        QVERIFY(!form_->findChild<QWidget*>("PanelVirtualKlava")->isVisible());
        QVERIFY(params_->isVisible());
    }

    // A hotkey the key table lacks: the file is written first, then the restart is asked for;
    // the confirmation is not shown.
    void restartAfterTheFileIsWritten() {
        Open();
        Control<QComboBox>("KV_SELECT_CLOVA")->setEditText("SPACE");
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kKeySelectClovar].Value, std::string("SPACE"));
        QCOMPARE(Messages(), QStringList({U("Перезапустите программу")}));
        QVERIFY(closeAsked_);
    }

    void defaultsThenOk() {
        ProgramSettings settings = DefaultSettings();
        settings[kSavePeriod].Value = "30";
        Open(settings);
        Control<QCheckBox>("ChClovar")->setChecked(true);
        Click("sButton2");
        QCOMPARE(ReadSettings(Dir(), true), DefaultSettings());
        QCOMPARE(Messages(), QStringList({U("Параметры восстановлены")}));
        QVERIFY(Control<QCheckBox>("ChClovar")->isChecked());  // the controls stay as they were
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kClovar].Value, std::string("1"));
        QCOMPARE(ReadSettings(Dir(), true)[kSavePeriod].Value, std::string("30"));
    }

    // Each font button opens the font dialog at its own sample's font: the stored one, then the
    // one last chosen for it; a choice for one sample leaves the other's alone.
    void fontButtonsOpenAtTheirSamplesFont() {
        ProgramSettings settings = DefaultSettings();
        FontDescription text = TextToFont(settings[kFontText].Value);
        text.face = "DejaVu Serif";
        text.size = 14;
        text.style = kItalic;
        FontDescription list = text;
        list.face = "DejaVu Sans Mono";
        list.size = 9;
        list.style = kBold;
        settings[kFontText].Value = FontToText(text);
        settings[kFontClovar].Value = FontToText(list);
        Open(settings);
        auto offered = [this](std::size_t i) {
            return DescriptionOf(dialogs_->fontsOffered.at(i));
        };
        Click("sButton1");  // cancelled
        QCOMPARE(offered(0), text);
        QFont chosen(QStringLiteral("DejaVu Sans"), 16);
        dialogs_->AnswerFont(FontChoice{chosen, Qt::darkBlue, 204});
        Click("sButton1");
        Click("sButton3");
        QCOMPARE(offered(2), list);
        Click("sButton1");
        QCOMPARE(dialogs_->fontsOffered.at(3).font, chosen);
        QCOMPARE(offered(3).charset, 204);
    }

    // A font chosen goes to the window at once; "Отмена" then keeps the file as it was.
    void fontChosenThenCancel() {
        Open();
        const std::string before = File();
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(15);
        dialogs_->AnswerFont(FontChoice{font, Qt::darkBlue});
        Click("sButton1");
        QCOMPARE(Memo()->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(Control<QLabel>("FontText")->font().pointSize(), 15);
        Click("BCancel");
        QVERIFY(params_->isHidden());
        QCOMPARE(File(), before);
        QCOMPARE(Memo()->font().family(), QStringLiteral("DejaVu Serif"));
    }

    // The boxes show the stored groups as they are, an empty one empty, so OK keeps them.
    void storedGroupsAreKept_data() {
        QTest::addColumn<QByteArray>("deistvia");
        QTest::newRow("one sign each") << QByteArray("01.!02.,03.-04.(05.)0");
        QTest::newRow("a group emptied") << QByteArray("01..!?02.,:;03.04.<{([05.>])}0");
        QTest::newRow("all empty") << QByteArray("01.02.03.04.05.0");
    }
    void storedGroupsAreKept() {
        QFETCH(QByteArray, deistvia);
        ProgramSettings settings = DefaultSettings();
        settings[kDeistvia].Value = deistvia.toStdString();
        Open(settings);
        PunctuationTable stored;
        ParsePunctuationRules(stored, settings[kDeistvia].Value);
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(Control<QLineEdit>(qPrintable(QString("Edit%1").arg(i)))->text(),
                     Q(stored.rows[i].chars));
        }
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kDeistvia].Value, deistvia.toStdString());
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(form_->State().PunctuationTable.rows[i].chars, stored.rows[i].chars);
        }
    }

    // A "0" (it separates the groups) is refused as typed or pasted, and a box takes no more
    // than its group and the whole value can hold, so what OK writes reads back the same.
    void groupBoxesTakeOnlyWhatIsKept() {
        Open();
        auto* edit1 = Control<QLineEdit>("Edit1");
        QVERIFY(edit1->toolTip().contains(U("0")));
        TypeInto(edit1, ".!0?");
        QCOMPARE(edit1->text(), U(".!?"));
        edit1->insert("0");  // as a paste inserts
        QCOMPARE(edit1->text(), U(".!?"));

        const QString long25 = "!?!?!?!?!?!?!?!?!?!?!?!?!";
        TypeInto(edit1, long25);
        QCOMPARE(edit1->text(), long25.left(int(kGroupCapacity)));
        for (const char* name : {"Edit2", "Edit3", "Edit4"})
            TypeInto(Control<QLineEdit>(name), long25);
        // Four full groups leave the fifth what the value's 100 characters still hold.
        auto* edit5 = Control<QLineEdit>("Edit5");
        TypeInto(edit5, ">>>>>>>");
        QCOMPARE(edit5->text(), U(">>>>"));
        Click("BOK");
        const std::string stored = ReadSettings(Dir(), true)[kDeistvia].Value;
        PunctuationTable read;
        ParsePunctuationRules(read, stored);
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(Q(read.rows[i].chars),
                     Control<QLineEdit>(qPrintable(QString("Edit%1").arg(i)))->text());
        }
    }

    // The check OK relies on passes a set of groups exactly when the settings file and its
    // reader give it back as it is.
    void groupCheckAgreesWithTheReader_data() {
        QTest::addColumn<QByteArrayList>("groups");
        QTest::addColumn<int>("refused");  // the group named, -1 for none
        const QByteArray g20(20, '!');
        QTest::newRow("design") << QByteArrayList{".!?", ",:;", "-+=", "<{([", ">])}"} << -1;
        QTest::newRow("all empty") << QByteArrayList{"", "", "", "", ""} << -1;
        QTest::newRow("a blank inside") << QByteArrayList{". !", "", "", "", " "} << -1;
        QTest::newRow("a zero") << QByteArrayList{".", ",:0;", "", "", ""} << 1;
        QTest::newRow("a line break") << QByteArrayList{".", "", "-\n+", "", ""} << 2;
        QTest::newRow("21 signs") << QByteArrayList{"", "", "", g20 + "?", ""} << 3;
        QTest::newRow("as full as it goes") << QByteArrayList{g20, g20, g20, g20, "<>()"} << -1;
        QTest::newRow("one over") << QByteArrayList{g20, g20, g20, g20, "<>()["} << 4;
    }
    void groupCheckAgreesWithTheReader() {
        QFETCH(QByteArrayList, groups);
        QFETCH(int, refused);
        GroupTexts texts;
        for (std::size_t i = 0; i < kGroupCount; ++i) texts[i] = groups[int(i)].toStdString();
        const std::optional<GroupProblem> problem = CheckGroups(texts);
        QCOMPARE(problem ? int(problem->index) : -1, refused);

        ProgramSettings settings = DefaultSettings();
        settings[kDeistvia].Value = DeistviaOf(texts);
        PunctuationTable read;
        ParsePunctuationRules(read, SettingsFromText(SettingsFileText(settings))[kDeistvia].Value);
        bool same = true;
        for (std::size_t i = 0; i < kGroupCount; ++i) same &= read.rows[i + 1].chars == texts[i];
        QCOMPARE(same, refused < 0);
        for (std::size_t i = 0; i < kGroupCount && refused < 0; ++i) {
            QVERIFY(texts[i].size() <= GroupRoom(texts, i));
        }
    }

    // Editable boxes take exactly what was typed: nothing completed, no case changed.
    void typedTextIsKept_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");  // the typist ends with Enter
        QTest::addColumn<QString>("message");
        const QString restart = U("Перезапустите программу");
        const QString accepted = U("Новые настройки приняты");
        QTest::newRow("F1, not F10")
            << "KV_ON_OFF_CLOVAR" << int(kKeyOnOffClovar) << "F1" << false << restart;
        QTest::newRow("F1 and Enter")
            << "KV_ON_OFF_CLOVAR" << int(kKeyOnOffClovar) << "F1" << true << restart;
        QTest::newRow("lower case and Enter")
            << "KV_ADD_CLOVA" << int(kKeyAddClovar) << "f5" << true << restart;
        QTest::newRow("1 minute, not 10")
            << "PeriodSaveComboBox" << int(kSavePeriod) << "1" << false << accepted;
        QTest::newRow("1 minute and Enter")
            << "PeriodSaveComboBox" << int(kSavePeriod) << "1" << true << accepted;
    }
    void typedTextIsKept() {
        QFETCH(QString, box);
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        Open();
        Control<QCheckBox>("ChSaveDoc")->click();
        auto* combo = Control<QComboBox>(qPrintable(box));
        TypeInto(combo, typed);
        if (enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // leaves the box
        QCOMPARE(combo->currentText(), typed);
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[entry].Value, typed.toStdString());
        QCOMPARE(Messages(), QStringList({message}));
        QCOMPARE(combo->count(), box == "PeriodSaveComboBox" ? 5 : 16);  // the list as it was
    }

    // The list's keys go from the stored item to its neighbours.
    void choosingFromTheListStillWorks() {
        ProgramSettings settings = DefaultSettings();
        settings[kSavePeriod].Value = "10";
        Open(settings);
        Control<QComboBox>("KV_K_CLOVAR")->setFocus();
        Key(Qt::Key_Down);
        Control<QComboBox>("PeriodSaveComboBox")->setFocus();
        Key(Qt::Key_Up);
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kKeyKClovar].Value, std::string("NEXT"));
        QCOMPARE(ReadSettings(Dir(), true)[kSavePeriod].Value, std::string("5"));
    }

    // The settings file's key names are English: the box's list says each in Russian beside the
    // name, so does the text beside the box for the key in it, and the file keeps the bare name.
    void hotkeysAreSaidInRussian_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("free");  // no other hotkey has it, so OK stores it
        QTest::newRow("down") << "DOWN" << U("DOWN — стрелка вниз") << false;
        QTest::newRow("page down") << "NEXT" << U("NEXT — страница вниз (Page Down)") << true;
        QTest::newRow("enter") << "ENTER" << U("ENTER — клавиша ввода (Enter)") << true;
        QTest::newRow("escape") << "ESC" << U("ESC — клавиша отмены (Esc)") << false;
        QTest::newRow("a function key") << "F10" << U("F10 — функциональная клавиша F10") << true;
    }
    void hotkeysAreSaidInRussian() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, free);
        Open();
        auto* box = Control<QComboBox>("KV_SELECT_CLOVA");
        const int item = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY(item >= 0);
        const QModelIndex index = box->model()->index(item, 0);
        auto* painter =
            qobject_cast<QStyledItemDelegate*>(box->view()->itemDelegateForIndex(index));
        QVERIFY(painter);
        QCOMPARE(painter->displayText(index.data(), QLocale()), shown);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), shown);

        box->setFocus();
        while (box->currentIndex() != item) {
            Key(item > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        }
        QCOMPARE(box->currentText(), name);
        const QString description = shown.section(U(" — "), 1);
        QCOMPARE(Control<QLabel>("Describe_KV_SELECT_CLOVA")->text(), description);
        QCOMPARE(box->accessibleDescription(), description);
        box->setEditText("F1");  // no key of the table: nothing to say
        QCOMPARE(Control<QLabel>("Describe_KV_SELECT_CLOVA")->text(), QString());
        box->setEditText(name);
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kKeySelectClovar].Value,
                 free ? name.toStdString() : std::string("ENTER"));
    }

    // Every key of the list is said in Russian; a name the table lacks is said by nothing.
    void everyListedKeyIsDescribed() {
        for (const KeyName& key : kKeyNames) {
            const QString description = QString::fromStdString(KeyDescription(key.name));
            QVERIFY2(description.contains(QRegularExpression(U("[а-я]"))), key.name);
        }
        QCOMPARE(KeyDescription("F1"), std::string());
        QCOMPARE(KeyDescription("down"), std::string());
    }

    // OK refuses a hotkey that is taken, says by what, writes and applies nothing, and shows
    // the box.
    void takenHotkeyIsRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("taker");
        QTest::addColumn<QString>("takeFirst");  // the take-first key as stored
        QTest::newRow("a menu command's") << "KV_ON_OFF_CLOVAR"
                                          << "F6" << U("Редактор словарей") << "TAB";
        QTest::newRow("the other menu key") << "KV_ADD_CLOVA"
                                            << "F9" << U("Параметры") << "TAB";
        QTest::newRow("another hotkey's")
            << "KV_ADD_CLOVA"
            << "F8" << U("Клавиша включения/выключения словаря") << "TAB";
        QTest::newRow("one before it on the page")
            << "KV_SELECT_CLOVA"
            << "DOWN" << U("Клавиша для перехода к словарю") << "TAB";
        QTest::newRow("the take-first key on a menu key") << "ComboTakeFirst"
                                                          << "F9" << U("Параметры") << "TAB";
        QTest::newRow("the take-first key on a hotkey's")
            << "ComboTakeFirst"
            << "F5" << U("Клавиша для добавления слова к словарю") << "TAB";
        QTest::newRow("a hotkey on the take-first key's")
            << "KV_ADD_CLOVA"
            << "F2" << U("Взять первое слово") << "F2";
    }
    void takenHotkeyIsRefused() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(QString, taker);
        QFETCH(QString, takeFirst);
        ProgramOptions stored;
        stored.takeFirstKey = takeFirst.toStdString();
        WriteProgramOptions(Dir(), stored);
        Open();
        const std::string before = File();
        const std::uint16_t toggle = form_->State().KeyToggleDictionary;
        const std::uint16_t add = form_->State().KeyAddWord;
        auto* combo = Control<QComboBox>(qPrintable(box));
        combo->setEditText(key);
        Control<QCheckBox>("ChClovar")->setFocus();
        Click("BOK");
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].contains(key) && Messages()[0].contains(taker),
                 qPrintable(Messages()[0]));
        QCOMPARE(File(), before);
        QCOMPARE(ReadProgramOptions(Dir()), stored);
        QCOMPARE(form_->State().KeyToggleDictionary, toggle);
        QCOMPARE(form_->State().KeyAddWord, add);
        QCOMPARE(form_->findChild<QAction*>("N18")->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(params_->isVisible());
        QCOMPARE(Control<QTabWidget>("sPageControl1")->currentWidget()->objectName(),
                 QString("sTabSheet3"));
        QCOMPARE(params_->focusWidget(), combo);
    }

    // Seven hotkeys compared by their keys: Tab is a key only for taking the first word, so in
    // one of configP.ini's five it is no key and clashes with nothing.
    void hotkeyClashesOverTheSeven_data() {
        QTest::addColumn<QStringList>(
            "names");  // the record's order, the take-first key, the switch key
        QTest::addColumn<QStringList>("takers");  // per hotkey: "" none, a digit, a command
        QTest::newRow("the defaults")
            << QStringList{"DOWN", "ESC", "F5", "F8", "ENTER", "TAB", "SHIFT+PAUSE"}
            << QStringList{"", "", "", "", "", "", ""};
        QTest::newRow("take-first on the on/off key")
            << QStringList{"DOWN", "ESC", "F5", "F8", "ENTER", "F8", "SHIFT+PAUSE"}
            << QStringList{"", "", "", "5", "", "3", ""};
        QTest::newRow("Tab typed into a hotkey")
            << QStringList{"DOWN", "ESC", "TAB", "F8", "ENTER", "TAB", "SHIFT+PAUSE"}
            << QStringList{"", "", "", "", "", "", ""};
        QTest::newRow("take-first on a menu key")
            << QStringList{"DOWN", "ESC", "F5", "F8", "ENTER", "F6", "SHIFT+PAUSE"}
            << QStringList{"", "", "", "", "", U("Редактор словарей"), ""};
        QTest::newRow("take-first no key")
            << QStringList{"DOWN", "ESC", "F5", "F8", "ENTER", "f8", "SHIFT+PAUSE"}
            << QStringList{"", "", "", "", "", "", ""};
    }
    void hotkeyClashesOverTheSeven() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, takers);
        HotkeyNames keys;
        for (std::size_t i = 0; i < kAllHotkeys; ++i) keys[i] = names[int(i)].toStdString();
        const auto clashes = HotkeyClashes(keys);
        QStringList found;
        for (const auto& clash : clashes) {
            found << (!clash          ? QString()
                      : clash->hotkey ? QString::number(*clash->hotkey)
                                      : QString::fromStdString(clash->command));
        }
        QCOMPARE(found, takers);
    }

    // A warning beside a hotkey is read whole inside the dialog, which keeps its size.
    void hotkeyWarningsFitTheDialog() {
        Open();
        const QSize size = params_->size();
        QCOMPARE(size.width(), 576);
        auto* tabs = Control<QTabWidget>("sPageControl1");
        tabs->setCurrentWidget(Control<QWidget>("sTabSheet3"));
        for (const char* key : {"F6", "F9", "F8"}) {
            Control<QComboBox>("KV_ON_OFF_CLOVAR")->setEditText(key);
            Control<QComboBox>("KV_ADD_CLOVA")->setEditText(key);
            QApplication::processEvents();
            QCOMPARE(params_->size(), size);
            QVERIFY(params_->minimumSizeHint().width() <= size.width());
            auto* page = Control<QWidget>("sTabSheet3");
            for (QLabel* label : page->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                const QRect inPage(label->mapTo(page, QPoint(0, 0)), label->size());
                QVERIFY2(page->rect().contains(inPage), qPrintable(label->text()));
                const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                     : label->sizeHint().height();
                QVERIFY2(needed <= label->height(), qPrintable(label->text()));
                if (!label->wordWrap()) {
                    QVERIFY2(label->sizeHint().width() <= label->width(),
                             qPrintable(label->text()));
                }
            }
            auto* defaults = Control<QPushButton>("sButton2");
            QVERIFY(defaults->sizeHint().width() <= defaults->width());
        }
    }

    // From whichever control has the focus.
    void f1AndEsc_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Edit1", "KV_K_CLOVAR", "PeriodSaveComboBox", "ChClovar", "BOK"}) {
            QTest::newRow(name) << name;
        }
    }
    void f1AndEsc() {
        QFETCH(QString, control);
        Open();
        Control<QWidget>(qPrintable(control))->setFocus();
        QTest::keyClick(params_->windowHandle(), Qt::Key_F1);
        QCOMPARE(desktop_->topics, QStringList({"22"}));
        QTest::keyClick(params_->windowHandle(), Qt::Key_Escape);
        QVERIFY(params_->isHidden());
    }

    // Esc pressed in a message box, the font dialog or a box's list closes that window; its
    // release then comes to the settings dialog, which stays open with its edits. Real windows,
    // real keys, each to where the window system sends it.
    void escElsewhereLeavesTheDialogOpen_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("key");  // opens the window from the opener
        QTest::newRow("the period's error") << "BOK" << int(Qt::Key_Space);
        QTest::newRow("the font dialog") << "sButton1" << int(Qt::Key_Space);
        QTest::newRow("a box's list") << "KV_K_CLOVAR" << int(Qt::Key_F4);
    }
    void escElsewhereLeavesTheDialogOpen() {
        QFETCH(QString, opener);
        QFETCH(int, key);
        QtDialogs real;
        Open(DefaultSettings(), &real);
        Control<QCheckBox>("ChClovar")->setChecked(true);  // an edit that must survive
        Control<QCheckBox>("ChSaveDoc")->click();
        Control<QComboBox>("PeriodSaveComboBox")->setEditText("abc");
        Control<QWidget>(qPrintable(opener))->setFocus();

        // Esc in the other window until it is gone; the last release is left over. Keys go to
        // windows, as the window system sends them, and Qt routes them from there.
        int closed = 0;
        QTimer escape;
        escape.setInterval(0);
        connect(&escape, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            QWidget* other = popup ? popup : QApplication::activeModalWidget();
            if (!other) return;
            QTest::keyPress(other->windowHandle(), Qt::Key_Escape);
            if (other->isVisible()) {
                QTest::keyRelease(other->windowHandle(), Qt::Key_Escape);  // the key was its own
            } else {
                ++closed;
                escape.stop();
            }
        });
        escape.start();
        QTest::keyClick(params_->windowHandle(), Qt::Key(key));
        QTRY_COMPARE(closed, 1);
        QTest::keyRelease(params_->windowHandle(), Qt::Key_Escape);
        QVERIFY(params_->isVisible());
        QVERIFY(Control<QCheckBox>("ChClovar")->isChecked());
        // Esc begun here still closes it.
        QTest::keyClick(params_->windowHandle(), Qt::Key_Escape);
        QVERIFY(params_->isHidden());
    }

    // The help page of the settings (F1 here) speaks of the dialog as the user sees it: its
    // title, tabs, boxes, buttons, the rows' captions and the choices of the popup's order.
    void helpPageNamesWhatTheDialogShows() {
        Open();
        QFile file(QStringLiteral(VELARIS_HELP "/22.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument page;
        page.setHtml(QString::fromUtf8(file.readAll()));
        const QString help = page.toPlainText().simplified();
        QStringList shown = {params_->windowTitle()};
        auto* tabs = Control<QTabWidget>("sPageControl1");
        for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
        for (QAbstractButton* b : params_->findChildren<QAbstractButton*>()) {
            if (!b->text().isEmpty()) shown << b->text();
        }
        for (QLabel* label : params_->findChildren<QLabel*>()) {
            if (label->buddy()) shown << label->text();
        }
        auto* order = Control<QComboBox>("ComboOrder");
        for (int i = 0; i < order->count(); ++i) shown << order->itemText(i);
        for (QString text : shown) {
            while (text.endsWith('.') || text.endsWith(' ')) text.chop(1);
            QVERIFY2(help.contains(text.simplified()), qPrintable(text));
        }
        QVERIFY(!help.contains(QStringLiteral("Deistvia")));  // the file's own names stay out
        QVERIFY(!help.contains(QStringLiteral("KeyKClovar")));
    }

    // What the dialog shows is spelt right, its hints too (the file keeps its own comments).
    void noMisspeltTextInTheDialog() {
        Open();
        QStringList shown = {params_->windowTitle()};
        for (QWidget* w : params_->findChildren<QWidget*>()) shown << w->toolTip();
        for (QAbstractButton* b : params_->findChildren<QAbstractButton*>()) shown << b->text();
        for (QLabel* label : params_->findChildren<QLabel*>()) shown << label->text();
        for (const QString& text : shown) {
            for (const char* bad : {"Горячия", "текужего", "подтверждение", "ються", "Отмете",
                                    "словаря выбранного", "минут.", "0-", "не сохранен,"}) {
                QVERIFY2(!text.contains(U(bad)), qPrintable(text));
            }
        }
        QVERIFY(File().find(Cp("Горячия клавиша для выбора слова в списке")) != std::string::npos);
    }

    // Every control a user can reach is named for a screen reader.
    void everyControlHasAnAccessibleName() {
        Open();
        for (QWidget* control : params_->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy() ||
                control->window() != params_.get()) {
                continue;  // a box's list opens as a window of its own
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName() + " " + control->metaObject()->className()));
        }
    }

    // Beyond the Part: a live sample of the groups, and hotkeys that clash.
    void sampleAndClashes() {
        Open();
        auto* sample = Control<QLabel>("PunctuationSample");
        // The typist's own space after a sign is the rule's; a hyphen stays inside its word.
        QVERIFY(sample->text().endsWith(
            U("Получится: да, нет. А что-то и да - нет (в скобках) и всё! ")));
        Control<QLineEdit>("Edit3")->setText(QString());  // "-" no longer spaced
        QVERIFY(sample->text().contains(U("да -нет")));
        auto* add = Control<QComboBox>("KV_ADD_CLOVA");
        add->setEditText("F8");  // the on/off key's
        QVERIFY(!params_->findChildren<QLabel*>().isEmpty());
        QStringList warnings;
        for (QLabel* label : params_->findChildren<QLabel*>()) {
            if (label->text().contains(U("совпадает")) || label->text().contains(U("занята"))) {
                warnings << label->text();
            }
        }
        QCOMPARE(warnings.size(), 2);  // both rows of F8
        add->setEditText("F9");
        warnings.clear();
        for (QLabel* label : params_->findChildren<QLabel*>()) {
            if (label->text().contains(U("занята"))) warnings << label->text();
        }
        QCOMPARE(warnings, QStringList({U("занята командой «Параметры»")}));
    }
};

QTEST_MAIN(ParamsTest)
#include "params_test.moc"
