// Words typed on the wrong keyboard layout, put right in the real window as they end: the edit,
// its notice, its undo that keeps the word, the option, and where nothing may change.
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/status_panels.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

class LayoutTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QString Notice() {
        return form_->findChild<StatusPanels*>()->PanelText(StatusPanels::kNoticePanel);
    }
    // A dictionary with the Russian words, a small English list, and a sentence begun, so the
    // document's first capital is behind.
    void StartTyping() {
        PrepareDictionary(true, "мир\r\nпривет\r\nспасибо\r\nпо-русски\r\n");
        englishWords_ = Dir() / "english";
        std::ofstream(englishWords_) << "hello\nworld\nspace\nghost\n";
        StartWindow();
        Type("мир ");
    }
    std::string KeptFile() {
        std::ifstream file(Dir() / kKeptWordsFileUtf8, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void wordEndPutsTheLayoutRight_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");    // after "Мир "
        QTest::addColumn<QString>("notice");  // a part of the notice, empty for none
        QTest::newRow("Russian on US, space")
            << U("ghbdtn ") << U("привет ") << U("Раскладка: ghbdtn → привет");
        QTest::newRow("English on Russian")
            << U("руддщ ") << U("hello ") << U("Раскладка: руддщ → hello");
        QTest::newRow("capital kept") << U("Ghbdtn ") << U("Привет ") << U("Ghbdtn → Привет");
        QTest::newRow("all capitals") << U("GHBDTN ") << U("ПРИВЕТ ") << U("→ ПРИВЕТ");
        QTest::newRow("letter keys with signs")
            << U("cgfcb,j ") << U("спасибо ") << U("cgfcb,j → спасибо");
        QTest::newRow("sign after the word stays") << U("vbh. ") << U("мир. ") << U("vbh → мир");
        QTest::newRow("Enter ends it") << U("ghbdtn\r") << U("привет\n") << U("→ привет");
        QTest::newRow("a sign both layouts share ends it")
            << U("vbh!") << U("мир! ") << U("vbh → мир");
        QTest::newRow("capital after the sentence's end")
            << U("vbh. ghbdtn ") << U("мир. Привет ") << U("→ Привет");
        QTest::newRow("a Russian letter after the sign: a sign")
            << U("ghbdtn.затем ") << U("ghbdtn. Затем ") << QString();
        QTest::newRow("sign and Enter") << U("vbh,\r") << U("мир,\n") << U("vbh → мир");
        QTest::newRow("English, comma kept") << U("hello, ") << U("hello, ") << QString();
        QTest::newRow("hyphenated") << U("gj-heccrb ") << U("по-русски ") << U("→ по-русски");
        QTest::newRow("English word typed on purpose") << U("hello ") << U("hello ") << QString();
        QTest::newRow("a dictionary word") << U("привет ") << U("привет ") << QString();
        QTest::newRow("digits") << U("ghbdtn2 ") << U("ghbdtn2 ") << QString();
        QTest::newRow("address") << U("ghbdtn@vbh ") << U("ghbdtn@vbh ") << QString();
        QTest::newRow("path") << U("/ghbdtn ") << U("/ghbdtn ") << QString();
        QTest::newRow("not ended yet") << U("ghbdtn") << U("ghbdtn") << QString();
    }
    void wordEndPutsTheLayoutRight() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        StartTyping();
        // Enter as the window system gives it, which the text area knows by its key.
        const bool enter = typed.endsWith('\r');
        Type(enter ? typed.chopped(1) : typed);
        if (enter) Key(Qt::Key_Return);
        QCOMPARE(Text(), U("Мир ") + text);
        QCOMPARE(Memo()->textCursor().position(), Text().size());
        if (notice.isEmpty()) {
            QVERIFY2(!Notice().contains(U("Раскладка")), qPrintable(Notice()));
        } else {
            QVERIFY2(Notice().contains(notice), qPrintable(Notice()));
        }
    }

    // The fix and the space are one step back: the word as typed, with its space, and the word
    // is left alone from then on, also after a restart.
    void undoGivesBackWhatWasTypedAndKeepsTheWord() {
        StartTyping();
        Type("ghbdtn ");
        QCOMPARE(Text(), U("Мир привет "));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), U("Мир ghbdtn "));
        QCOMPARE(Memo()->textCursor().position(), Text().size());
        QVERIFY2(Notice().contains(U("ghbdtn")), qPrintable(Notice()));
        QCOMPARE(KeptFile(), std::string("ghbdtn\r\n"));
        Type("ghbdtn ");
        QCOMPARE(Text(), U("Мир ghbdtn ghbdtn "));
        // A second undo is an ordinary one.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Text() != U("Мир ghbdtn ghbdtn "));
        QCOMPARE(KeptFile(), std::string("ghbdtn\r\n"));
        form_.reset();
        StartWindow();
        Memo()->clear();
        Type("vbh ghbdtn ");
        QCOMPARE(Text(), U("Мир ghbdtn "));
    }

    // Once anything else was done, Ctrl+Z undoes that, not the fix, and keeps no word.
    void undoAfterAnotherEditIsOrdinary() {
        StartTyping();
        Type("ghbdtn vbh");
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Text().startsWith(U("Мир привет")));
        QVERIFY(!std::filesystem::exists(Dir() / kKeptWordsFileUtf8));
    }

    void typingOverASelectionChangesNoWord() {
        StartTyping();
        Type("ghbdtnabc");
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
        Type(" ");
        QCOMPARE(Text(), U("Мир ghbdtn "));
    }

    // The hand key: the selection, or the word before the caret, to the other layout and back.
    void handKeySwitchesAndSwitchesBack_data() {
        QTest::addColumn<QString>("keyName");  // as velaris2.ini stores it
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("typed");  // after "Мир "
        QTest::addColumn<int>("selected");   // characters selected back from the end
        QTest::addColumn<QString>("once");
        QTest::newRow("word before the caret")
            << U("SHIFT+PAUSE") << int(Qt::Key_Pause) << true << U("ghbdtn") << 0 << U("привет");
        QTest::newRow("to English")
            << U("SHIFT+PAUSE") << int(Qt::Key_Pause) << true << U("руддщ") << 0 << U("hello");
        QTest::newRow("the space after it skipped")
            << U("SHIFT+PAUSE") << int(Qt::Key_Pause) << true << U("ghbdtn ") << 0 << U("привет ");
        QTest::newRow("a selection of two words") << U("SHIFT+PAUSE") << int(Qt::Key_Pause) << true
                                                  << U("ghbdtn vbh") << 10 << U("привет мир");
        QTest::newRow("Pause alone is not Shift+Pause")
            << U("SHIFT+PAUSE") << int(Qt::Key_Pause) << false << U("ghbdtn") << 0 << U("ghbdtn");
        QTest::newRow("another key chosen")
            << U("F12") << int(Qt::Key_F12) << false << U("ghbdtn") << 0 << U("привет");
        QTest::newRow("a name that is no key")
            << U("PAUSE!") << int(Qt::Key_Pause) << false << U("ghbdtn") << 0 << U("ghbdtn");
    }
    void handKeySwitchesAndSwitchesBack() {
        QFETCH(QString, keyName);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, typed);
        QFETCH(int, selected);
        QFETCH(QString, once);
        StartTyping();
        ProgramOptions options = form_->Options();
        options.switchLayoutKey = keyName.toStdString();
        options.layoutFix = false;  // the hand key works without it, and the space fixes nothing
        form_->ApplyOptions(options);
        Type(typed);
        for (int i = 0; i < selected; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
        const Qt::KeyboardModifiers held = shift ? Qt::ShiftModifier : Qt::NoModifier;
        Key(key, held);
        QCOMPARE(Text(), U("Мир ") + once);
        QCOMPARE(Memo()->textCursor().selectedText().size(), selected);
        Key(key, held);
        QCOMPARE(Text(), U("Мир ") + typed);
        QCOMPARE(Memo()->textCursor().selectedText().size(), selected);
    }

    // «Не исправлять это слово» of the text's context menu, for the Latin word at the caret.
    void contextMenuKeepsTheWordAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("kept");  // empty: no such item
        QTest::newRow("Latin word, sign after it") << U("мир ghbdtn. да") << 6 << U("ghbdtn");
        QTest::newRow("letter keys with signs") << U("cgfcb,j") << 7 << U("cgfcb,j");
        QTest::newRow("Russian word") << U("мир ghbdtn") << 2 << QString();
    }
    void contextMenuKeepsTheWordAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, kept);
        StartTyping();
        Memo()->setPlainText(text);
        QTextCursor cursor = Memo()->textCursor();
        cursor.setPosition(caret);
        Memo()->setTextCursor(cursor);
        bool offered = false;
        QTimer::singleShot(0, this, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            if (auto* keep = menu->findChild<QAction*>("NKeepWord")) {
                offered = true;
                QCOMPARE(keep->text(), U("Не исправлять это слово"));
                keep->trigger();
            }
            menu->close();
        });
        const QPoint at = Memo()->cursorRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at,
                                Memo()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Memo()->viewport(), &event);
        QCOMPARE(offered, !kept.isEmpty());
        if (kept.isEmpty()) return;
        QCOMPARE(QString::fromStdString(KeptFile()), kept + "\r\n");
        // Left alone from now on.
        Memo()->clear();
        Type(U("мир ") + kept + " ");
        QCOMPARE(Text(), U("Мир ") + kept + " ");
    }

    void optionOffOrNoEnglishListLeavesWordsAsTyped() {
        StartTyping();
        ProgramOptions options = form_->Options();
        options.layoutFix = false;
        form_->ApplyOptions(options);
        Type("ghbdtn ");
        QCOMPARE(Text(), U("Мир ghbdtn "));

        form_.reset();
        englishWords_ = Dir() / "нет такого";
        StartWindow();
        QVERIFY2(Notice().contains(U("Нет списка английских слов (пакет wamerican): раскладка "
                                     "не исправляется")),
                 qPrintable(Notice()));
        Memo()->clear();
        Type("vbh ghbdtn ");
        QCOMPARE(Text(), U("Vbh ghbdtn "));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
