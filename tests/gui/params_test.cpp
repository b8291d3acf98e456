// The settings dialog beside the real main window, joined as the start-up joins them: what OK
// writes and applies, autosave, the restart path, the defaults button, fonts, the stored groups,
// F1 and Esc, and the marks that help users.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/t_form_params.h"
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
    QStringList Messages() {
        QStringList texts;
        for (const auto& m : dialogs_->messages) texts << m.text;
        return texts;
    }

    // The window with the stored settings as given, then a dialog joined to it.
    void Open(const ProgramSettings& settings = DefaultSettings()) {
        WriteSettings(Dir(), settings);
        StartWindow();
        dialogs_->messages.clear();
        params_ = std::make_unique<TFormParams>(
            Dir(), *dialogs_, *desktop_,
            SettingsWindow{
                [this](const ProgramSettings& s) {
                    return form_->ApplySettings(s, TForm1::SettingsSource::Dialog);
                },
                [this](bool keyboard, bool sound) { form_->ApplySwitches(keyboard, sound); },
                [this](const FontChoice& f) { form_->SetTextFont(f); },
                [this](const FontChoice& f) { form_->SetListFont(f); },
                [this] { closeAsked_ = true; },
                [this](const ProgramOptions& o) { form_->ApplyOptions(o); }},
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
        QCOMPARE(Panel(2), U("Автосохранение вылючено."));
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
        QCOMPARE(Panel(2), U("Автосохранение влючено."));
        QCOMPARE(ReadSettings(Dir(), true)[kSavePeriod].Value, std::string("10"));

        check->click();  // off
        Click("BOK");
        QVERIFY(!timer->isActive());
        QCOMPARE(Panel(2), U("Автосохранение вылючено."));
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

    // Stored groups open in the boxes, so OK keeps them.
    void storedGroupsAreKept() {
        ProgramSettings settings = DefaultSettings();
        settings[kDeistvia].Value = "01.!02.,03.-04.(05.)0";
        Open(settings);
        QCOMPARE(Control<QLineEdit>("Edit1")->text(), U("!"));
        QCOMPARE(Control<QLineEdit>("Edit4")->text(), U("("));
        Click("BOK");
        QCOMPARE(ReadSettings(Dir(), true)[kDeistvia].Value, std::string("01.!02.,03.-04.(05.)0"));
        QCOMPARE(form_->State().PunctuationTable.rows[1].chars, std::string("!"));
    }

    void f1AndEsc() {
        Open();
        Control<QLineEdit>("Edit1")->setFocus();
        QTest::keyClick(Control<QLineEdit>("Edit1"), Qt::Key_F1);
        QCOMPARE(desktop_->topics, QStringList({"22"}));
        QTest::keyClick(Control<QLineEdit>("Edit1"), Qt::Key_Escape);
        QVERIFY(params_->isHidden());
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
