// What a desktop editor's user reaches for at once: redo, the recent files, a window that keeps
// its size and place.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "core/files/recent_files.h"
#include "core/text/errors.h"
#include "editor/document_session.h"
#include "editor/typist_figures.h"
#include "platform/program_options.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

namespace velaris {

class HabitsTest : public QObject, public MainWindowFixture {
    Q_OBJECT

    QAction* Item(const char* name) { return form_->findChild<QAction*>(name); }
    QStringList RecentHints() {
        QStringList hints;
        for (QAction* a : form_->findChild<QMenu*>("NRecent")->actions()) hints << a->toolTip();
        return hints;
    }

    QString Notice() { return form_->findChild<QLabel*>("Panel4")->text(); }
    // The start of a binary file: lines that are no INI lines, NUL bytes.
    static std::string Garbage() {
        static constexpr char kBytes[] =
            "\x7f"
            "ELF\x02\x01\0\0\r\n\x89PNG\xff\n[x]\nab\0cd\n";
        return std::string(kBytes, sizeof kBytes - 1);
    }
    static std::string ReadBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    static QString ErrorOf(const std::function<void()>& write) {
        try {
            write();
        } catch (const FileError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void redoAfterAnUndoTooMany() {
        PrepareDictionary(false, "");
        StartWindow();
        QVERIFY(!Item("NRedo")->isEnabled());
        Type("abc");
        const QString typed = Text();
        for (const QKeySequence& redo : {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}) {
            QTest::keySequence(Memo(), QKeySequence("Ctrl+Z"));
            QVERIFY(Text() != typed);
            QVERIFY(Item("NRedo")->isEnabled());
            QTest::keySequence(Memo(), redo);
            QCOMPARE(Text(), typed);
            QVERIFY(!Item("NRedo")->isEnabled());
        }
    }

    void recentFilesNewestFirstAndAGoneFileLeaves() {
        PrepareDictionary(false, "");
        WriteBytes(Path("a.txt"), "first");
        StartWindow();
        QVERIFY(!form_->findChild<QMenu*>("NRecent")->isEnabled());
        dialogs_->AnswerOpenFile(Path("a.txt"));
        form_->N3Click();
        dialogs_->AnswerSaveFile(Path("b.txt"));
        form_->N5Click();
        QCOMPARE(RecentHints(), QStringList({Path("b.txt"), Path("a.txt")}));

        form_->findChild<QAction*>("NRecent2")->trigger();  // a.txt again, first now
        QCOMPARE(Text(), QString("first"));
        QCOMPARE(RecentHints(), QStringList({Path("a.txt"), Path("b.txt")}));

        QFile::remove(Path("b.txt"));
        form_->findChild<QAction*>("NRecent2")->trigger();
        QVERIFY(dialogs_->messages.back().text.contains(U("больше нет")));
        QCOMPARE(RecentHints(), QStringList({Path("a.txt")}));
        QCOMPARE(Text(), QString("first"));

        // Kept for the next start, eight at most.
        std::vector<std::string> list;
        for (int i = 0; i < 10; ++i) list = WithRecentFile(list, std::to_string(i));
        QCOMPARE(list.size(), kRecentFiles);
        QCOMPARE(list.front(), std::string("9"));
        QCOMPARE(WithRecentFile(list, "5").front(), std::string("5"));
        QCOMPARE(ReadRecentFiles(Dir()), std::vector<std::string>{Path("a.txt").toStdString()});
    }

    // The speed is the typist's: counted from the times the keys were pressed, as the window
    // system stamps them, however late the program gets to them; every key that types counts,
    // a space the rules had put in already too; "—" until a few seconds of typing, and a break
    // is no typing.
    void typingSpeedIsTheTypists() {
        PrepareDictionary(true, "кот\r\n");
        StartWindow();
        auto* panel = form_->findChild<QLabel*>("Panel6");
        const QString text = U("кот, пёс. ");  // each sign's rule puts its space in first
        std::uint64_t at = 1000000;
        int sent = 0;
        const auto type = [&](int keys) {
            for (int i = 0; i < keys; ++i, ++sent) {
                const QChar c = text[sent % text.size()];
                const int key = c == ' ' ? int(Qt::Key_Space) : c.toUpper().unicode();
                // 1065 keys a minute, evenly.
                const std::uint64_t pressed = at + std::uint64_t(sent) * 60000 / 1065;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                press.setTimestamp(pressed);
                QApplication::sendEvent(Memo(), &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
                release.setTimestamp(pressed + 20);
                QApplication::sendEvent(Memo(), &release);
            }
        };
        const auto speed = [&] {
            form_->findChild<TypistFigures*>()->Show();
            return panel->text().section(U(", "), 2);
        };
        type(18);  // a second
        QCOMPARE(speed(), U("— зн./мин"));
        type(1066 - 18);  // a minute
        QCOMPARE(speed(), U("1065 зн./мин"));
        at += 10 * 60000;  // a break of ten minutes, then a second more
        type(18);
        QCOMPARE(speed(), U("1065 зн./мин"));
        QVERIFY(Text().startsWith(U("Кот, пёс. Кот, пёс. ")));
    }

    // A settings file with a huge list (hand-made, or another program's) costs the start
    // nothing: the list is cut to its first eight, each once, when it is read.
    void aHugeRecentListIsCutToEight() {
        PrepareDictionary(false, "");
        std::string huge = "[recent]\nfiles=a.txt, a.txt, , 0.txt";
        for (int i = 1; i < 1000000; ++i) huge += ", " + std::to_string(i) + ".txt";
        WriteBytes(Path("velaris2.ini"), huge + "\n");
        const std::vector<std::string> eight{"a.txt", "0.txt", "1.txt", "2.txt",
                                             "3.txt", "4.txt", "5.txt", "6.txt"};
        QCOMPARE(ReadRecentFiles(Dir()), eight);
        QElapsedTimer started;
        started.start();
        StartWindow();
        QVERIFY2(started.elapsed() < 10000, qPrintable(QString::number(started.elapsed())));
        QCOMPARE(RecentHints().size(), 8);
    }

    // The program's own settings file holding what no INI reader makes sense of (another
    // program's binary file) is set aside at the start and said once; the defaults take its
    // place, and the close writes a good file, with no error.
    void anUnreadableOptionsFileIsSetAsideAndSaidOnce() {
        PrepareDictionary(false, "");
        WriteBytes(Path("velaris2.ini"), Garbage());
        StartWindow();
        QVERIFY2(Notice().contains("velaris2.ini.bad"), qPrintable(Notice()));
        QCOMPARE(ReadBytes(Path("velaris2.ini.bad")), Garbage());
        QCOMPARE(form_->Options(), ProgramOptions{});
        QVERIFY(form_->close());
        QCOMPARE(dialogs_->messages.size(), std::size_t{0});
        QVERIFY(!ReadWindowGeometry(Dir()).isEmpty());
        form_.reset();
        StartWindow();
        QVERIFY2(!Notice().contains("velaris2.ini"), qPrintable(Notice()));
        QVERIFY(!QFile::exists(Path("velaris2.ini.bad.1")));
    }

    // A write finds the file unreadable (it turned so since the start): set aside, written
    // afresh. A write that fails says why, the file kept as it was.
    void optionsWritesNameTheRealCause() {
        WriteBytes(Path("velaris2.ini"), Garbage());
        QCOMPARE(ErrorOf([&] { WriteRecentFiles(Dir(), {"a.txt"}); }), QString());
        QCOMPARE(ReadBytes(Path("velaris2.ini.bad")), Garbage());
        QCOMPARE(ReadRecentFiles(Dir()), std::vector<std::string>{"a.txt"});
        WriteProgramOptions(Dir(), {false, true});

        QFile::setPermissions(Path("velaris2.ini"), QFile::ReadOwner);
        const QString error = ErrorOf([&] { WriteRecentFiles(Dir(), {"b.txt"}); });
        QVERIFY2(error.contains("velaris2.ini") && error.contains(U("только для чтения")),
                 qPrintable(error));
        QCOMPARE(ReadRecentFiles(Dir()), std::vector<std::string>{"a.txt"});
        QCOMPARE(ReadProgramOptions(Dir()), (ProgramOptions{false, true}));
    }

    // The take-first key, the rows' digits and the ending in the line: a file from before them
    // gives their defaults, each is kept under its own key, and a key name that is no key's is
    // read as written and costs the start nothing.
    void takeFirstAndPopupOptionsReadBack() {
        WriteBytes(Path("velaris2.ini"), "[completion]\nranked=false\n");
        ProgramOptions older;
        older.rankByUse = false;
        QCOMPARE(ReadProgramOptions(Dir()), older);

        ProgramOptions set;
        set.takeFirstKey = "F4";
        set.rowDigits = false;
        set.endingInLine = false;
        WriteProgramOptions(Dir(), set);
        QCOMPARE(ReadProgramOptions(Dir()), set);
        const std::string text = ReadBytes(Path("velaris2.ini"));
        for (const char* line : {"[keys]", "takeFirst=F4", "digits=false", "ending=false"}) {
            QVERIFY2(text.find(line) != std::string::npos, line);
        }
        set.takeFirstKey = "";  // no key
        WriteProgramOptions(Dir(), set);
        QCOMPARE(ReadProgramOptions(Dir()), set);

        WriteBytes(Path("velaris2.ini"), "[keys]\ntakeFirst=CAPSLOCK\n");
        PrepareDictionary(false, "");
        StartWindow();
        QCOMPARE(form_->Options().takeFirstKey, std::string("CAPSLOCK"));
        QCOMPARE(dialogs_->messages.size(), std::size_t{0});
        QVERIFY2(!Notice().contains("velaris2.ini"), qPrintable(Notice()));
    }

    // Words are counted as the text changes (typed, pasted in lines, deleted, undone, a file
    // opened); the panel follows within half a second.
    void theTypistsFigures() {
        PrepareDictionary(false, "");
        WriteBytes(Path("c.txt"), "раз два\r\nтри — четыре\r\n\r\nпять-шесть");
        StartWindow();
        auto* panel = form_->findChild<QLabel*>("Panel6");
        QTRY_COMPARE(panel->text(), U("0 зн., 0 сл., — зн./мин"));
        Type("one two  three");
        QTRY_VERIFY(panel->text().startsWith(U("14 зн., 3 сл.")));
        Memo()->textCursor().insertText("\nfour five\nsix");
        QTRY_VERIFY(panel->text().startsWith(U("28 зн., 6 сл.")));
        QTextCursor line(Memo()->document()->findBlockByNumber(1));
        line.select(QTextCursor::BlockUnderCursor);
        line.removeSelectedText();  // "\nfour five"
        QTRY_VERIFY(panel->text().startsWith(U("18 зн., 4 сл.")));
        Memo()->undo();
        QTRY_VERIFY(panel->text().startsWith(U("28 зн., 6 сл.")));
        dialogs_->AnswerMessage(MessageResult::No);  // the typed text is not kept
        dialogs_->AnswerOpenFile(Path("c.txt"));
        form_->N3Click();
        QTRY_VERIFY2(panel->text().startsWith(U("32 зн., 5 сл.")), qPrintable(panel->text()));
    }

    void theWindowKeepsItsSizeAndPlace() {
        PrepareDictionary(false, "");
        StartWindow();
        const QSize first = form_->size();
        form_->RestoreWindowGeometry();  // nothing kept yet: the window's own size
        QCOMPARE(form_->size(), first);
        form_->resize(first + QSize(120, 80));
        QVERIFY(form_->close());
        form_.reset();
        StartWindow();
        form_->RestoreWindowGeometry();
        QCOMPARE(form_->size(), first + QSize(120, 80));
    }
};

}  // namespace velaris

QTEST_MAIN(velaris::HabitsTest)
#include "habits_test.moc"
