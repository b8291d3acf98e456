// The on-screen keyboard in the real window: clicks type through the same key pipeline as
// physical keys, Shift, Caps Lock and the layouts change the captions, the free area takes and
// pages the popup's words, and hiding and showing gives the text area its height back.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "core/text/errors.h"
#include "editor/completion_popup.h"
#include "editor/on_screen_keyboard.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

class KeyboardTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QToolButton* KeyOf(const char* id) { return form_->findChild<QToolButton*>(id); }
    void Click(const char* id) { QTest::mouseClick(KeyOf(id), Qt::LeftButton); }
    QString CaptionOf(const char* id) { return KeyOf(id)->text(); }
    CompletionPopup* List() { return form_->findChild<CompletionPopup*>("ListBox1"); }
    QWidget* Panel() { return form_->findChild<QWidget*>("PanelVirtualKlava"); }

    // The keyboard shown (the stored switch's default), dictionary mode as given.
    void Start(bool modeOn, const std::string& words = "слово\r\n") {
        PrepareDictionary(modeOn, words);
        StartWindow();
        QVERIFY(Panel()->isVisible());
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void firstClickTypesACapitalThenTheKeysDropToLowerCase() {
        Start(false);
        QCOMPARE(CaptionOf("Q"), U("Й"));
        QVERIFY(KeyOf("Shift")->isChecked());
        Click("Q");
        QCOMPARE(Text(), U("Й"));
        QCOMPARE(CaptionOf("Q"), U("й"));
        QVERIFY(!KeyOf("Shift")->isChecked());
        Click("Q");
        QCOMPARE(Text(), U("Йй"));
        QVERIFY(Memo()->hasFocus());  // the keys never take it
    }

    void shiftAndCapsLock() {
        Start(false);
        Click("A");  // "Ф", then lower case
        Click("Shift");
        Click("A");
        Click("A");
        QCOMPARE(Text(), U("ФФф"));
        Click("CapsLock");
        QVERIFY(KeyOf("CapsLock")->isChecked());
        QVERIFY(!form_->findChild<QLabel*>("CPS")->isEnabled());
        Click("A");
        Click("Shift");  // engaged: upper case already
        Click("A");      // Shift lets go: lower case although Caps Lock is on
        QCOMPARE(Text(), U("ФФфФФ"));
        QCOMPARE(CaptionOf("A"), U("ф"));
        Click("CapsLock");
        QVERIFY(form_->findChild<QLabel*>("CPS")->isEnabled());
    }

    // English: the Latin letters in the current case and the seven symbol keys; back in Russian
    // the captions take the keys' current case.
    void layoutSwitchThereAndBack() {
        Start(false);
        Click("ENRUS");
        QCOMPARE(CaptionOf("ENRUS"), U("RUS"));
        for (const char* id : {"Q", "FX", "SC", "CC", "MZ", "BB", "YY", "EE"}) Click(id);
        QCOMPARE(Text(), U("Q[];\",./"));
        Click("Shift");
        Click("ENRUS");
        QCOMPARE(CaptionOf("ENRUS"), U("EN"));
        QCOMPARE(CaptionOf("Q"), U("Й"));
        QCOMPARE(CaptionOf("EE"), U("Ё"));
        Click("EE");
        QCOMPARE(Text(), U("Q[];\",./Ё"));
    }

    // An on-screen key types the character its caption shows and sounds as the physical key that
    // types it; it is never a hotkey nor a caret movement ("(" is no Down arrow, "t" no F5, "%",
    // "&", "'" no Left, Up, Right).
    void keysTypeTheirCharactersAndAreNoHotkeys() {
        Start(true, "привет\r\n");
        WriteBytes(Path("звуки/s57.wav"), TaggedWav("s57"));
        WriteBytes(Path("звуки/84.wav"), TaggedWav("84"));
        Click("Q");  // "Й": the keys drop to lower case
        Memo()->clear();
        desktop_->sounds.clear();
        Type("пр");
        QVERIFY(List()->isVisible());
        Click("KabikaOpen");
        QVERIFY(Memo()->hasFocus());
        QVERIFY(!List()->isVisible());  // a sign ends the word
        QCOMPARE(Text(), U("Пр ("));
        Click("ENRUS");
        for (const char* id : {"T", "Prozent", "Vocmetrka", "Cabichki"}) Click(id);
        QCOMPARE(Text(), U("Пр (t%&'"));
        QCOMPARE(Memo()->textCursor().position(), int(Text().size()));
        QCOMPARE(form_->State().UnsavedWordCount, 0);  // no word was added
        QCOMPARE(desktop_->sounds, (std::vector<std::string>{TaggedWav("s57"), TaggedWav("84")}));
    }

    // Enter stands after "_": every point of the "_" key is that key's.
    void underscoreIsNotUnderEnter() {
        Start(false);
        QToolButton* underscore = KeyOf("ChopkaPodcherkivania");
        const QRect area = underscore->geometry();
        QVERIFY(!KeyOf("VKENTER")->geometry().intersects(area));
        for (const QPoint p : {area.topLeft(), area.center(), area.bottomRight()}) {
            QCOMPARE(Panel()->childAt(p), underscore);
        }
        Click("ChopkaPodcherkivania");
        QCOMPARE(Text(), U("_"));
    }

    // Shift's look tells what the next click types: once the first letter of the document was
    // made a capital, the keys are small and Shift no longer looks pressed.
    void shiftLooksAsTheNextClickTypes() {
        Start(true);
        QVERIFY(KeyOf("Shift")->isChecked());
        Type("п");
        QCOMPARE(Text(), U("П"));
        QVERIFY(!KeyOf("Shift")->isChecked());
        Click("A");
        QCOMPARE(Text(), U("Пф"));
    }

    // A key sound that fails stops only the sound: the character is typed and looked up, Shift
    // lets go, and the error is shown afterwards.
    void failedSoundStopsOnlyTheSound() {
        Start(true, "тест\r\n");
        std::filesystem::create_directories(Dir() / "звуки/78.wav");  // unreadable: a folder
        Click("A");                                                   // "Ф", then lower case
        Click("VKPROBEL");
        Click("Shift");
        auto* keyboard = dynamic_cast<OnScreenKeyboard*>(Panel());
        QVERIFY_THROWS_EXCEPTION(FileError, keyboard->CV(KeyOf("N")));  // the capital "Т"
        QCOMPARE(Text(), U("Ф Т"));
        QVERIFY(List()->isVisible());
        QVERIFY(!KeyOf("Shift")->isChecked());
        Click("G");
        QCOMPARE(Text(), U("Ф Тп"));
    }

    void functionKeysLeaveShiftEngaged() {
        Start(false);
        Click("A");
        Click("Shift");
        for (const char* id : {"VKPROBEL", "Tab", "VKENTER"}) Click(id);
        Click("VKLEFTTDelete");  // takes the line break back
        QVERIFY(KeyOf("Shift")->isChecked());
        Click("A");
        QCOMPARE(Text(), U("Ф \tФ"));
    }

    // The stored switch decides at the start; the labels take no clicks.
    void storedSwitchAndLabels() {
        ProgramSettings settings = DefaultSettings();
        settings[kVirtualKLABA].Value = "0";
        WriteSettings(Dir(), settings);
        StartWindow();
        QVERIFY(!Panel()->isVisible());
        form_->NVirtualKLAVAClick();
        for (const char* label : {"CPS", "ENGRUS"}) {
            QTest::mouseClick(form_->findChild<QLabel*>(label), Qt::LeftButton);
        }
        QCOMPARE(Text(), QString());
        QVERIFY(KeyOf("Shift")->isChecked());
    }

    void hidingAndShowingGiveTheHeightBack() {
        Start(false);
        const int shown = Memo()->height();
        form_->NVirtualKLAVAClick();
        QVERIFY(!Panel()->isVisible());
        QVERIFY(!form_->findChild<QAction*>("NVirtualKLAVA")->isChecked());
        QVERIFY(form_->findChild<QToolButton*>("BVirtualKlava")->isEnabled());
        QCOMPARE(Memo()->height(), shown + form_->findChild<QWidget*>("sPanel1")->height());
        form_->findChild<QToolButton*>("BVirtualKlava")->click();
        QVERIFY(Panel()->isVisible());
        QCOMPARE(Memo()->height(), shown);
    }

    // A physical key lights the on-screen key in its place for a moment and changes nothing; the
    // light repaints that key alone, never the panel behind it, and one key is lit at a time.
    void physicalKeysLightTheirKeys() {
        Start(false);
        QTest::qWait(50);
        struct PaintRecorder : QObject {
            int panelPaints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++panelPaints;
                return false;
            }
        } recorder;
        Panel()->installEventFilter(&recorder);
        Key(Qt::Key_Q);
        QVERIFY(KeyOf("Q")->isDown());
        QCOMPARE(CaptionOf("Q"), U("Й"));  // Shift stays engaged: no on-screen key was typed
        QTRY_VERIFY(!KeyOf("Q")->isDown());
        QTest::qWait(50);
        Panel()->removeEventFilter(&recorder);
        QCOMPARE(recorder.panelPaints, 0);
        Key(Qt::Key_BracketLeft);
        QVERIFY(KeyOf("FX")->isDown());
        Key(Qt::Key_Q);  // the next key puts the lit one out
        QVERIFY(KeyOf("Q")->isDown());
        QVERIFY(!KeyOf("FX")->isDown());
        QTRY_VERIFY(!KeyOf("Q")->isDown());
    }

    // Left on the free area takes the selected word; right moves the selection, paging near the
    // end; with no popup or nothing to follow, nothing happens.
    void freeAreaTakesAndPagesThePopupsWords() {
        std::string words;
        for (int i = 0; i < 12; ++i) words += "пр" + std::string(1, char('a' + i)) + "\r\n";
        Start(true, words);
        QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(Panel()->width() - 5, 5));
        QCOMPARE(Text(), QString());
        Memo()->clear();
        Type("пр");
        QCOMPARE(List()->count(), 8);
        for (int i = 0; i < 7; ++i) {
            QTest::mousePress(Panel(), Qt::RightButton, {}, QPoint(Panel()->width() - 5, 5));
        }
        QCOMPARE(List()->currentRow(), 6);
        QCOMPARE(List()->count(), 8);
        // From the next-to-last the next page comes first.
        QTest::mousePress(Panel(), Qt::RightButton, {}, QPoint(Panel()->width() - 5, 5));
        QCOMPARE(List()->currentRow(), 7);
        QCOMPARE(List()->count(), 12);
        QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(Panel()->width() - 5, 5));
        QCOMPARE(Text(), U("Прh "));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
