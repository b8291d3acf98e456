// Find and replace in the main window, driven by its keys and the bar's controls: replacing in
// code page 1251 and UTF-8 documents, one undo step for Replace all, F3 and Shift+F3, Esc, the
// typing aids at rest while the bar has the keys, a hotkey that takes F3 from the menu, and
// matches over the pieces of long lines in a file that arrives in slices.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>

#include "editor/completion_popup.h"
#include "editor/long_line_blocks.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The bytes of a document: code page 1251 when it can hold the text, otherwise UTF-8.
QByteArray FileBytes(const QString& text) {
    const QString crlf = QString(text).replace("\n", "\r\n");
    try {
        return QByteArray::fromStdString(Cp1251Of(crlf));
    } catch (...) {
        return crlf.toUtf8();
    }
}

}  // namespace

class FindTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QWidget* Bar() { return form_->findChild<QWidget*>("FindBar"); }
    QLineEdit* Field(const char* name) { return form_->findChild<QLineEdit*>(name); }
    void Click(const char* name) {
        QTest::mouseClick(form_->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
    QString Notice() { return form_->findChild<QLabel*>("Panel4")->text(); }
    QString Selected() { return Memo()->textCursor().selectedText(); }
    QAction* Item(const char* name) { return form_->findChild<QAction*>(name); }

    // The document in a file of its own, opened as the user opens it.
    QString OpenDocument(const QString& text) {
        const QString path = Path("docs/текст.txt");
        WriteBytes(path, FileBytes(text).toStdString());
        dialogs_->AnswerOpenFile(path);
        form_->N3Click();
        return path;
    }

    // Ctrl+H from the text, then the fields typed and the options ticked with the mouse.
    void FillBar(const QString& find, const QString& replacement, bool matchCase = false,
                 bool wholeWord = false) {
        Key(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Field("EFind"));
        Type(find);
        QTest::mouseClick(Field("EReplace"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Field("EReplace"));
        Type(replacement);
        if (matchCase) Click("ChMatchCase");
        if (wholeWord) Click("ChWholeWord");
        QCOMPARE(form_->findChild<QCheckBox*>("ChMatchCase")->isChecked(), matchCase);
        QCOMPARE(form_->findChild<QCheckBox*>("ChWholeWord")->isChecked(), wholeWord);
    }

  private slots:
    void init() {
        SetUpWindowFixture();
        PrepareDictionary(false, "слово\r\n");
    }
    void cleanup() { TearDownWindowFixture(); }

    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("case free, Ё is not Е") << U("Ёлка ёлка\nЕЛКА ЁЛКА") << U("ёлка") << U("ель")
                                               << false << false << U("ель ель\nЕЛКА ель") << 3;
        QTest::newRow("case matters")
            << U("Кот кот КОТ") << U("кот") << U("пёс") << true << false << U("Кот пёс КОТ") << 1;
        QTest::newRow("whole words") << U("кот котик скот, кот.") << U("Кот") << U("пёс") << false
                                     << true << U("пёс котик скот, пёс.") << 2;
        QTest::newRow("other pairs of the page")
            << U("Їжак їжак ЎЛІ") << U("їжак") << U("ёж") << false << false << U("ёж ёж ЎЛІ") << 2;
        QTest::newRow("replacement holds the text")
            << U("а-а") << U("а") << U("аа") << false << false << U("аа-аа") << 2;
        QTest::newRow("removal") << U("раз, два, три") << U(", ") << QString() << false << false
                                 << U("раздватри") << 2;
        QTest::newRow("utf-8, outside the page as it is")
            << U("日本 Äpfel äpfel 😀 кот") << U("äpfel") << U("😀") << false << false
            << U("日本 Äpfel 😀 😀 кот") << 1;
        QTest::newRow("utf-8, whole word beside a letter of another alphabet")
            << U("котΩ кот 日本") << U("кот") << U("пёс") << false << true << U("котΩ пёс 日本")
            << 1;
        QTest::newRow("nothing found")
            << U("текст") << U("нет") << U("да") << false << false << U("текст") << 0;
    }
    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, expected);
        QFETCH(int, count);
        StartWindow();
        const QString path = OpenDocument(text);
        QCOMPARE(Text(), text);
        FillBar(find, replacement, matchCase, wholeWord);
        Click("BReplaceAll");
        QCOMPARE(Text(), expected);
        QCOMPARE(Notice(), U("Заменено: %1").arg(count));
        // Saved in the document's own encoding.
        form_->N4Click();
        QCOMPARE(ReadFile(path), FileBytes(expected));
    }

    // Replace all is undone by one Undo, and nothing typed before it goes with it.
    void replaceAllIsOneUndoStep() {
        StartWindow();
        Type("кот и кот, кот");
        FillBar(U("кот"), U("пёс"));
        Click("BReplaceAll");
        QCOMPARE(Text(), U("пёс и пёс, пёс"));
        Key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), Memo());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), U("кот и кот, кот"));
    }

    // "Заменить" selects a match first, then replaces the selected one and goes on to the next.
    void replaceGoesMatchByMatch() {
        StartWindow();
        Type("кот и Кот");
        Memo()->moveCursor(QTextCursor::Start);
        FillBar(U("кот"), U("пёс"));
        Click("BReplace");
        QCOMPARE(Text(), U("кот и Кот"));
        QCOMPARE(Selected(), U("кот"));
        Click("BReplace");
        QCOMPARE(Text(), U("пёс и Кот"));
        QCOMPARE(Selected(), U("Кот"));
        Click("BReplace");
        QCOMPARE(Text(), U("пёс и пёс"));
        QCOMPARE(Notice(), U("Не найдено: «кот»"));
    }

    // F3 goes forward from the caret, Shift+F3 back, both round the document's end and both
    // from the text and from the bar; Enter in the search field is F3.
    void f3AndShiftF3StepThroughTheMatches() {
        StartWindow();
        Type("раз два");
        Key(Qt::Key_Return);
        Type("РАЗ три раз");
        Memo()->moveCursor(QTextCursor::Start);
        Key(Qt::Key_F3);  // nothing to find yet: the bar opens for it
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Field("EFind"));
        Type("раз");
        Key(Qt::Key_Return);
        QCOMPARE(Memo()->textCursor().selectionStart(), 0);
        QCOMPARE(Selected(), U("раз"));
        Key(Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QCOMPARE(QApplication::focusWidget(), Memo());

        const struct {
            Qt::KeyboardModifiers modifiers;
            int start;
            QString notice;
        } steps[] = {
            {Qt::NoModifier, 8, {}},
            {Qt::NoModifier, 16, {}},
            {Qt::NoModifier, 0, U("Поиск продолжен с начала документа")},
            {Qt::ShiftModifier, 16, U("Поиск продолжен с конца документа")},
            {Qt::ShiftModifier, 8, {}},
        };
        for (const auto& step : steps) {
            Key(Qt::Key_F3, step.modifiers);
            QCOMPARE(Memo()->textCursor().selectionStart(), step.start);
            QCOMPARE(Memo()->textCursor().selectionEnd(), step.start + 3);
            QCOMPARE(form_->findChild<QLabel*>("Panel4")->isVisible(), !step.notice.isEmpty());
            if (!step.notice.isEmpty()) QCOMPARE(Notice(), step.notice);
        }
        QCOMPARE(QApplication::focusWidget(), Memo());
        QVERIFY(Bar()->isHidden());

        // From the bar, the keys stay there.
        Key(Qt::Key_H, Qt::ControlModifier);
        Key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(Memo()->textCursor().selectionStart(), 0);
        QCOMPARE(QApplication::focusWidget(), Field("EFind"));
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(Memo()->textCursor().selectionStart(), 16);
    }

    // Keys typed into the bar never reach the typing aids: no capital, no spacing after a sign,
    // no popup; the text area's keys have them again after Esc.
    void typingAidsRestWhileTheBarHasTheKeys() {
        PrepareDictionary(true, "привет\r\nпока\r\n");
        StartWindow();
        QVERIFY(form_->State().DictionaryModeOn);
        Key(Qt::Key_H, Qt::ControlModifier);
        Type("привет.пока,п");
        QCOMPARE(Field("EFind")->text(), U("привет.пока,п"));
        QVERIFY(form_->findChild<CompletionPopup*>("ListBox1")->isHidden());
        QCOMPARE(Text(), QString());
        Key(Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QCOMPARE(QApplication::focusWidget(), Memo());
        Type("п");
        QCOMPARE(Text(), U("П"));
        QVERIFY(form_->findChild<CompletionPopup*>("ListBox1")->isVisible());
    }

    // Every control of the bar has a name for screen readers.
    void everyControlOfTheBarIsNamed() {
        StartWindow();
        Key(Qt::Key_H, Qt::ControlModifier);
        for (QWidget* control : Bar()->findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(control)) continue;
            QVERIFY2(!control->accessibleName().isEmpty(),
                     qPrintable(control->objectName() + ' ' + control->metaObject()->className()));
        }
    }

    // A hotkey of the settings file on F3 keeps it: the items lose their shortcut and say which
    // hotkey has it; F3 then adds the word. Settings without it give F3 back.
    void aHotkeyOnF3TakesItFromTheMenu() {
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        settings[kKeyAddClovar].Value = "F3";
        WriteSettings(Dir(), settings);
        StartWindow();
        QCOMPARE(form_->State().KeyAddWord, 114);
        for (const char* name : {"NFindNext", "NFindPrevious"}) {
            QVERIFY(Item(name)->shortcut().isEmpty());
            QVERIFY2(Item(name)->text().contains(U("F3 занята: клавиша добавления слова")),
                     qPrintable(Item(name)->text()));
        }
        QCOMPARE(Item("NFind")->shortcut(), QKeySequence("Ctrl+H"));
        Type("кот");
        Key(Qt::Key_F3);
        QVERIFY(Bar()->isHidden());  // with nothing to find, F3 would have opened it
        QVERIFY(form_->State().WordList->Find(Cp("кот")).has_value());

        form_->ApplySettings(DefaultSettings(), TForm1::SettingsSource::Dialog);
        QCOMPARE(Item("NFindNext")->shortcut(), QKeySequence("F3"));
        QCOMPARE(Item("NFindNext")->text(), U("Найти &далее"));
        QCOMPARE(Item("NFindPrevious")->shortcut(), QKeySequence("Shift+F3"));
    }

    // A file large enough to arrive in slices, with long lines shown in pieces: a match that
    // runs over a piece's break is found and replaced, the match in the last slice is found,
    // the pieces stay as they were, and the file comes back whole, replaced and undone.
    void matchesOverThePiecesOfLongLines() {
        const QString straddling = QString(LongLineBlocks::kLongestBlock - 4, QChar(0x0436)) +
                                   U("граница") + QString(15000, QChar(0x0436)) + U(" хвост");
        // Its second piece ends with the match: that piece goes with the match.
        const QString endsAPiece =
            QString(LongLineBlocks::kLongestBlock - 2, QChar(0x0448)) + U("граница");
        QString text = U("начало\n") + straddling + '\n' + endsAPiece + '\n';
        for (int i = 0; text.size() < 600000; ++i) {
            text += U("строка %1: текст, который нужен для объёма\n").arg(i);
        }
        text += U("последняя граница");
        StartWindow();
        FillBar(U("граница"), U("рубеж"));
        QTest::mouseClick(Field("EFind"), Qt::LeftButton);
        const QString path = OpenDocument(text);
        // The keys come back from the progress window to where they were.
        QTRY_COMPARE(QApplication::focusWidget(), Field("EFind"));
        // Backwards round the start: the last slice is searched at once.
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(Selected(), U("граница"));
        QVERIFY(Memo()->textCursor().block() == Memo()->document()->lastBlock());
        const int blocks = Memo()->document()->blockCount();

        Memo()->moveCursor(QTextCursor::Start);
        const QString expectedMatches[] = {U("гран\u2029ица"), U("гр\u2029аница"), U("граница")};
        for (const QString& expected : expectedMatches) {
            Key(Qt::Key_Return);
            QCOMPARE(Selected(), expected);
        }
        Click("BReplaceAll");
        QCOMPARE(Notice(), U("Заменено: 3"));
        // The piece that ended with a match went with it; no other break moved.
        QCOMPARE(Memo()->document()->blockCount(), blocks - 1);
        form_->N4Click();
        QCOMPARE(ReadFile(path), FileBytes(QString(text).replace(U("граница"), U("рубеж"))));
        Key(Qt::Key_Escape);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Memo()->document()->blockCount(), blocks);
        form_->N4Click();
        QCOMPARE(ReadFile(path), FileBytes(text));
    }
};

QTEST_MAIN(FindTest)
#include "find_test.moc"
