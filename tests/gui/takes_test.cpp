// The three ways to take the popup's word: the take-first key (Tab), Alt with the row's digit, and
// Down … Enter; and the first word's ending shown after the caret, which is never text.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "editor/completion_popup.h"
#include "editor/text_area.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

class TakesTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TextArea* Area() { return static_cast<TextArea*>(Memo()); }
    CompletionPopup* List() { return form_->findChild<CompletionPopup*>("ListBox1"); }
    int Caret() { return Memo()->textCursor().position(); }
    void StartWithWords() {
        // List order: прага, привет, пример, простой.
        PrepareDictionary(true, "прага\r\nпример\r\nпривет\r\nпростой\r\n");
        StartWindow();
    }
    void Options(bool digits, bool ending) {
        ProgramOptions options = form_->Options();
        options.rowDigits = digits;
        options.endingInLine = ending;
        form_->ApplyOptions(options);
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void eachKeyTakesItsRowAsOneUndoStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys");  // key codes, Alt held for the digits
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("popupStays");
        QTest::newRow("Tab: the first row") << U("пр") << QList<int>{Qt::Key_Tab} << false
                                            << U("Прага ") << false;
        QTest::newRow("Alt+2: the second row")
            << U("пр") << QList<int>{Qt::Key_2} << true << U("Привет ") << false;
        QTest::newRow("Alt+4: the fourth row")
            << U("пр") << QList<int>{Qt::Key_4} << true << U("Простой ") << false;
        QTest::newRow("Down, Down, Enter: the second row")
            << U("пр") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << false
            << U("Привет ") << false;
        QTest::newRow("Alt+3 past the rows: nothing")
            << U("при") << QList<int>{Qt::Key_3} << true << U("При") << true;
    }
    void eachKeyTakesItsRowAsOneUndoStep() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(bool, alt);
        QFETCH(QString, text);
        QFETCH(bool, popupStays);
        StartWithWords();
        Type(typed);
        QVERIFY(List()->isVisible());
        for (const int key : keys) Key(key, alt ? Qt::AltModifier : Qt::NoModifier);
        QCOMPARE(Text(), text);
        QCOMPARE(Caret(), text.size());
        QCOMPARE(List()->isVisible(), popupStays);
        QVERIFY(Memo()->hasFocus());
        if (popupStays) return;
        Type(" ");  // the take's space is the next space typed
        QCOMPARE(Text(), text);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), U("Пр"));
    }

    // Tab types itself wherever no word is offered; so does Alt+digit with its option off.
    void keysTypeAsBeforeWhereTheyTakeNothing() {
        StartWithWords();
        Key(Qt::Key_Tab);
        QCOMPARE(Text(), U("\t"));
        Type(U("пщ"));  // the popup says the word can be added
        QVERIFY(List()->isVisible());
        Key(Qt::Key_Tab);
        QCOMPARE(Text(), U("\tпщ\t"));
        Type(U(" пр"));
        form_->State().KeyTakeFirst = 0;  // no take-first key
        Key(Qt::Key_Tab);
        QCOMPARE(Text(), U("\tпщ\t пр\t"));
        Type(U(" пр"));
        Options(false, true);
        Key(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(Text(), U("\tпщ\t пр\t пр"));
        QVERIFY(List()->isVisible());
    }

    // Four characters and a space for one key, after two typed: the figure counts every key.
    void aTakeByOneKeyCountsItsSpaceAsSaved() {
        StartWithWords();
        Type(U("пр"));
        Key(Qt::Key_Tab);
        QCOMPARE(form_->findChild<QLabel*>("Panel5")->text(), U("Сэкономлено нажатий: 50 %"));
    }

    void theEndingIsPaintedAfterTheCaretAndIsNeverText() {
        StartWithWords();
        Type(U("при"));
        QCOMPARE(Area()->Ending(), U("вет"));
        QCOMPARE(Text(), U("При"));
        // Painted in the caret line's strip, right of the caret.
        const QRect caret = Memo()->cursorRect();
        const QImage shown = Memo()->viewport()->grab().toImage();
        bool inked = false;
        for (int x = caret.right() + 2; x < caret.right() + 30; ++x) {
            for (int y = caret.top(); y <= caret.bottom(); ++y) {
                inked = inked || shown.pixelColor(x, y) != Memo()->palette().color(QPalette::Base);
            }
        }
        QVERIFY(inked);
        // Copied, saved, searched and undone as the text it is.
        Memo()->selectAll();
        Memo()->copy();
        QCOMPARE(QApplication::clipboard()->text(), U("При"));
        QVERIFY(Memo()->document()->find(U("вет")).isNull());
        dialogs_->AnswerSaveFile(Path("при.txt"));
        form_->N5Click();
        QFile saved(Path("при.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray(Cp("При").c_str()));
    }

    void theEndingGoesWithTheNextKeyACaretMoveOrTheFocus() {
        StartWithWords();
        Type(U("при"));
        QCOMPARE(Area()->Ending(), U("вет"));
        Type(U("м"));
        QCOMPARE(Area()->Ending(), U("ер"));  // the next key's own
        Key(Qt::Key_Left);
        QCOMPARE(Area()->Ending(), QString());
        Key(Qt::Key_End);
        Type(U("е"));
        QCOMPARE(Area()->Ending(), U("р"));
        Key(Qt::Key_Escape);  // the popup hides
        QCOMPARE(Area()->Ending(), QString());
        Type(U("р"));
        QCOMPARE(Area()->Ending(), QString());  // the whole word typed: nothing beyond it
        Type(U(" пр"));
        QCOMPARE(Area()->Ending(), List()->Word(0).mid(2));  // "пример", learned
        List()->setFocus();
        QCOMPARE(Area()->Ending(), QString());
        // Text after the caret would be covered: no ending there.
        Memo()->setFocus();
        Memo()->setPlainText(U("пр ещё"));
        QTextCursor at = Memo()->textCursor();
        at.setPosition(2);
        Memo()->setTextCursor(at);
        Type(U("и"));
        QVERIFY(List()->isVisible());
        QCOMPARE(Area()->Ending(), QString());
    }

    void optionsOffLeaveThePopupAsItWas() {
        StartWithWords();
        Type(U("пр"));
        // The first row's digit, at its right edge, in neither the words' ink nor the paper.
        const QImage rows = List()->grab(List()->RowArea()).toImage();
        const QColor ink = List()->palette().color(QPalette::Text);
        const QColor paper = List()->palette().color(QPalette::Base);
        bool quiet = false;
        const int rowHeight = List()->RowRect(0).height();
        for (int x = rows.width() - 16; x < rows.width(); ++x) {
            for (int y = 0; y < rowHeight; ++y) {
                const QColor c = rows.pixelColor(x, y);
                quiet = quiet || (c != ink && c != paper);
            }
        }
        QVERIFY(quiet);
        const int withDigits = List()->width();
        Options(false, false);
        Key(Qt::Key_Backspace);
        Type(U("р"));
        QCOMPARE(Area()->Ending(), QString());
        QVERIFY(List()->width() < withDigits);
    }
};

QTEST_MAIN(TakesTest)
#include "takes_test.moc"
