// The main window driven with real key and mouse events on the offscreen platform; the dialogs
// are answered by a script and the program folder is a temporary one.
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>

#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "editor/completion_popup.h"
#include "editor/t_form1.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class EditorTest : public QObject, MainWindowFixture {
    Q_OBJECT

    CompletionPopup* List() { return form_->findChild<CompletionPopup*>("ListBox1"); }
    QString Panel(int i) { return form_->findChild<QLabel*>(QString("Panel%1").arg(i))->text(); }
    QStringList Items() {
        QStringList items;
        for (int i = 0; i < List()->count(); ++i) items << List()->Word(i);
        return items;
    }

    void Start() { StartWindow(); }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void firstStartWithoutAnyFile() {
        dialogs_->AnswerMessage(MessageResult::Cancel);  // no dictionaries to load now
        Start();
        QCOMPARE(form_->windowTitle(), QString::fromUtf8("Веларис 2 - Новый.txt"));
        QCOMPARE(Panel(0), QString::fromUtf8("Режим словаря выключен"));
        QCOMPARE(Panel(1),
                 QString::fromUtf8("Словари можно всегда загрузить через меню Сервис - Словари"));
        QCOMPARE(Panel(2), QString::fromUtf8("Автосохранение выключено."));
        QCOMPARE(dialogs_->messages.size(), size_t(2));
        QCOMPARE(dialogs_->messages[0].text,
                 QString::fromUtf8("Загруженных словарей нет. Загрузить словари?"));
        QCOMPARE(dialogs_->messages[1].type, MessageType::Information);
        // The first lookup wrote the default file and found the key in it: F8 works at once.
        QCOMPARE(ReadSettings(Dir(), true), DefaultSettings());
        QCOMPARE(form_->findChild<QAction*>("N18")->shortcut(), QKeySequence(Qt::Key_F8));
        const SharedState& s = form_->State();
        QCOMPARE(std::vector<int>({s.KeyToList, s.KeyExitList, s.KeyAddWord, s.KeyToggleDictionary,
                                   s.KeySelectWord}),
                 std::vector<int>({40, 27, 116, 119, 13}));
        QVERIFY(form_->findChild<QToolButton*>("BClovar")->isEnabled());
        QVERIFY(!form_->findChild<QToolButton*>("BNotClovar")->isEnabled());
        // Panels are as wide as their texts and 10 pixels.
        auto* panel = form_->findChild<QLabel*>("Panel2");
        QCOMPARE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()) + 10 +
                                     2 * panel->frameWidth());
    }

    void startWithDictionaryLoadsTheDefaultSorted() {
        // A word file out of order: the start-up sorts it, so every word is found.
        PrepareDictionary(true, "привет\r\nабажур\r\nпривал\r\n");
        Start();
        QCOMPARE(Panel(0), QString::fromUtf8("Режим словаря включен"));
        QCOMPARE(Panel(1), QString::fromUtf8("Словарь: Общий(3)"));
        auto* n0 = form_->findChild<QAction*>("n0");
        auto* n1 = form_->findChild<QAction*>("n1");
        QVERIFY(n0 && n1);
        QVERIFY(n0->isChecked());
        QVERIFY(!n1->isChecked());
        auto* n18 = form_->findChild<QAction*>("N18");
        QCOMPARE(n18->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(n18->isChecked());  // the item's check mark is the mode
        n18->trigger();
        QVERIFY(!n18->isChecked());
        n18->trigger();
        QVERIFY(n18->isChecked());
        Type("аб");
        QCOMPARE(Items(), QStringList({QString::fromUtf8("Абажур")}));
        Type(" пр");
        QCOMPARE(Items(), QStringList({QString::fromUtf8("привал"), QString::fromUtf8("привет")}));
    }

    void twoDefaultEntriesTheLaterWins() {
        PrepareDictionary(true, "слово\r\n");
        WriteBytes(Path("словари/config.ini"),
                   Cp("0|Общий|словари\\Общий.txt|1|\r\n1|Второй|словари\\Второй.txt|1|\r\n"));
        Start();
        QVERIFY(form_->findChild<QAction*>("n0")->isChecked());
        QVERIFY(form_->findChild<QAction*>("n1")->isChecked());
        QCOMPARE(form_->State().ActiveDictionaryId, 1);
        QCOMPARE(Panel(1), QString::fromUtf8("Словарь: Второй(1)"));
    }

    void modeOffKeepsTheDefaultWithoutWords() {
        PrepareDictionary(false, "слово\r\n");
        Start();
        QCOMPARE(form_->State().ActiveDictionaryId, 0);
        QVERIFY(!form_->State().WordList);
        QCOMPARE(Panel(1), QString::fromUtf8("Нажмите F8 для загрузки словаря "));
        Type("да ,");  // the mode is off: no rules, no popup
        QCOMPARE(Text(), QString::fromUtf8("да ,"));
        QVERIFY(!List()->isVisible());
    }

    void hotkeyIntoThePopupKeepsTheCaret() {
        PrepareDictionary(true, "привет\r\nпример\r\n");
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        settings[kKeyKClovar].Value = "NEXT";  // Page Down moves into the popup
        WriteSettings(Dir(), settings);
        Start();
        Type("пр");
        Key(Qt::Key_PageDown);
        QVERIFY(List()->hasFocus());
        QCOMPARE(Memo()->textCursor().position(), 2);
        QCOMPARE(form_->State().SavedCaret, (CaretPosition{2, 0}));
    }

    void firstLetterCapitalAndPopupTakesWord() {
        PrepareDictionary(true, "пример\r\nпривет\r\nпроба\r\n");
        Start();
        Type("п");
        QCOMPARE(Text(), QString::fromUtf8("П"));
        Type("р");
        QVERIFY(List()->isVisible());
        QCOMPARE(Items().first(), QString::fromUtf8("Привет"));
        Key(Qt::Key_Down);  // into the popup, first item selected
        QCOMPARE(List()->currentRow(), 0);
        QVERIFY(List()->hasFocus());
        Key(Qt::Key_Down);
        QCOMPARE(List()->currentRow(), 1);
        Key(Qt::Key_Return);
        QCOMPARE(Text(), QString::fromUtf8("Пример "));
        QCOMPARE(Memo()->textCursor().position(), 7);
        QVERIFY(Memo()->hasFocus());
        QVERIFY(!List()->isVisible());
    }

    // Characters the code page cannot hold stay exactly where they were around a taken word.
    void charactersOutsideTheCodePageStayPut() {
        PrepareDictionary(true, "пример\r\n");
        Start();
        Memo()->insertPlainText(QString::fromUtf8("😀 x 中"));
        Memo()->moveCursor(QTextCursor::Left);
        Memo()->moveCursor(QTextCursor::Left);  // before " 中"
        Type(" пр");
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QCOMPARE(Text(),
                 QString::fromUtf8("😀 x пример 中"));  // the space after the fragment makes way
    }

    void spacingAndCapitalAfterSentenceEnd() {
        PrepareDictionary(true, "да\r\nнет\r\n");
        Start();
        Type("да ,");
        QCOMPARE(Text(), QString::fromUtf8("Да, "));
        Type("нет .");
        QCOMPARE(Text(), QString::fromUtf8("Да, нет. "));
        Type("н");
        QCOMPARE(Text(), QString::fromUtf8("Да, нет. Н"));
        QCOMPARE(Items().first(), QString::fromUtf8("Нет"));
        Type("ет(");
        QCOMPARE(Text(), QString::fromUtf8("Да, нет. Нет ("));
    }

    void popupStandsUnderTheWordBeingTyped() {
        PrepareDictionary(true, "пример\r\nпривет\r\n");
        Start();
        Type("пр");
        QCOMPARE(List()->x(), Memo()->x());  // no space in the text: the text area's left edge
        Type(" пр");
        QVERIFY(List()->x() > Memo()->x() + 10);
        QTextCursor space = Memo()->textCursor();
        space.setPosition(2);
        space.deleteChar();  // the only space goes
        Memo()->moveCursor(QTextCursor::End);
        Type("и");
        QCOMPARE(List()->x(), Memo()->x());
    }

    // The lines above rewrap while the popup is open; the word still goes where it was typed.
    void takenWordFollowsItsPlaceThroughARewrap() {
        PrepareDictionary(true, "пример\r\n");
        Start();
        Memo()->setPlainText(QString(300, QLatin1Char('a')) + "\n");
        Memo()->moveCursor(QTextCursor::End);
        Type("пр");
        Key(Qt::Key_Down);
        const int lineBefore = form_->State().SavedCaret.line;
        form_->resize(form_->width() * 2, form_->height());
        QApplication::processEvents();
        Key(Qt::Key_Return);
        QVERIFY(form_->State().SavedCaret.line != lineBefore);  // it moved up with the rewrap
        QCOMPARE(Text(), QString(300, QLatin1Char('a')) + QString::fromUtf8("\nпример "));
    }

    void escapeReturnsAndMessageItemIsNotTyped() {
        PrepareDictionary(true, "слово\r\n");
        Start();
        Type("абв");
        QCOMPARE(Items(), QStringList({QString::fromUtf8("Можно добавить!")}));
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);  // a message cannot be taken
        QCOMPARE(Text(), QString::fromUtf8("Абв"));
        Key(Qt::Key_Escape);
        QVERIFY(Memo()->hasFocus());
        QCOMPARE(Memo()->textCursor().position(), 3);
    }

    void addWordKeyAddsLowerCaseAndSwitchOffSaves() {
        PrepareDictionary(true, "слово\r\n");
        Start();
        Type("Новое");
        Key(Qt::Key_F5);
        QCOMPARE(Text(), QString::fromUtf8("Новое "));
        QCOMPARE(Panel(1), QString::fromUtf8("Загружен словарь: Общий(2/1)"));
        Key(Qt::Key_F5);  // empty fragment: nothing more is added
        QCOMPARE(form_->State().UnsavedWordCount, 1);
        form_->N18Click();
        QCOMPARE(Panel(1), QString::fromUtf8("Нажмите F8 для загрузки словаря Общий (2)"));
        QCOMPARE(ReadFile(Path("словари/Общий.txt")), Cp("новое\r\nслово\r\n"));
        form_->N18Click();
        QCOMPARE(Panel(1), QString::fromUtf8("Словарь: Общий (2)"));
    }

    // Lines that repeat one another, apart from letter case or exactly, are the user's and stay in
    // the file through the add-word key and the save of a dictionary switch.
    void repeatedLinesOfAWordFileSurviveASave() {
        PrepareDictionary(true, "ада\r\nслово\r\nАда\r\nада\r\nазов\r\nАзов\r\n");
        Start();
        Type("Новое");
        Key(Qt::Key_F5);
        form_->findChild<QAction*>("n1")->trigger();
        QCOMPARE(ReadFile(Path("словари/Общий.txt")),
                 Cp("Ада\r\nада\r\nада\r\nАзов\r\nазов\r\nновое\r\nслово\r\n"));
    }

    // A list with no file of its own, or whose file could not be read, takes no words: nothing
    // could keep them, and the unread file must not be replaced by them.
    void wordsAreAddedOnlyWhereTheyCanBeKept() {
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        WriteSettings(Dir(), settings);
        WriteBytes(Path("словари/config.ini"), Cp("0|Общий|словари\\Общий.txt|0|\r\n"));
        Start();  // no default dictionary: an empty list with no file
        Type("слово");
        Key(Qt::Key_F5);
        QCOMPARE(form_->State().UnsavedWordCount, 0);
        dialogs_->AnswerMessage(MessageResult::No);  // the document is not kept
        QVERIFY(form_->close());

        form_.reset();
        PrepareDictionary(true, "");
        std::filesystem::remove(Dir() / "словари/Общий.txt");
        std::filesystem::create_directory(Dir() / "словари/Общий.txt");  // cannot be read
        Start();
        Type("слово");
        Key(Qt::Key_F5);
        QCOMPARE(form_->State().UnsavedWordCount, 0);
        dialogs_->AnswerMessage(MessageResult::No);
        QVERIFY(form_->close());
        QVERIFY(std::filesystem::is_directory(Dir() / "словари/Общий.txt"));
    }

    void choosingADictionary() {
        PrepareDictionary(false, "слово\r\n");
        Start();
        auto* n1 = form_->findChild<QAction*>("n1");
        n1->trigger();
        QCOMPARE(form_->State().ActiveDictionaryId, 1);
        QVERIFY(n1->isChecked());
        QVERIFY(!form_->findChild<QAction*>("n0")->isChecked());
        QCOMPARE(Panel(1), QString::fromUtf8("Нажмите F8 для загрузки словаря "));
        form_->N18Click();
        QCOMPARE(Panel(1), QString::fromUtf8("Словарь: Второй (1)"));
        form_->findChild<QAction*>("n0")->trigger();
        QCOMPARE(Panel(1), QString::fromUtf8("Словарь: Общий (1)"));
    }

    void badSettingsAreReportedAndStartGoesOn() {
        PrepareDictionary(true, "слово\r\n");
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        settings[kSavePeriod].Value = "abc";
        settings[kKeyAddClovar].Value = "SPACE";  // not in the key table
        WriteSettings(Dir(), settings);
        std::filesystem::remove(Dir() / "словари/Общий.txt");
        Start();
        QStringList texts;
        for (const auto& m : dialogs_->messages) texts << m.text;
        QVERIFY(texts.join("\n").contains(QString::fromUtf8("не является целым числом")));
        QVERIFY(texts.contains(QString::fromUtf8("Перезапустите программу")));
        QVERIFY(texts.join("\n").contains(QString::fromUtf8("Общий.txt")));
        QVERIFY(!form_->findChild<QTimer*>("TimerSave")->isActive());
        QCOMPARE(Panel(2), QString::fromUtf8("Автосохранение выключено."));
        QVERIFY(form_->State().WordList && form_->State().WordList->empty());
        Type("да,");  // no punctuation rules this run
        QCOMPARE(Text(), QString::fromUtf8("Да,"));
    }

    // A named pipe in place of one of the program's files is refused at once, naming it: the
    // window still opens (a read would otherwise wait forever for a writer).
    void pipesInPlaceOfFilesAreRefusedAtOnce() {
        for (const char* file : {"configP.ini", "словари/config.ini", "словари/Общий.txt"}) {
            SetUpWindowFixture();
            PrepareDictionary(true, "слово\r\n");
            const std::filesystem::path path = Dir() / file;
            std::filesystem::remove(path);
            QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
            Start();
            QStringList texts;
            for (const auto& m : dialogs_->messages) texts << m.text;
            QVERIFY2(texts.join("\n").contains(QString::fromUtf8(file).section('/', -1) +
                                               QString::fromUtf8("»: это не обычный файл")),
                     qPrintable(texts.join("\n")));
            form_.reset();
        }
    }

    void downMovesTheCaretOneLineWhenPopupHidden() {
        PrepareDictionary(false, "");
        Start();
        Memo()->setPlainText("abc\ndefgh\nij");
        QTextCursor c = Memo()->textCursor();
        c.setPosition(2);
        Memo()->setTextCursor(c);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(form_->Caret().Caret(), (CaretPosition{2, 1}));
        QVERIFY(!Memo()->textCursor().hasSelection());
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);  // the last line: the caret stays there
        QCOMPARE(form_->Caret().Caret(), (CaretPosition{2, 2}));
    }
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
