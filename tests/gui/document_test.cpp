// The main window's document commands: the title and its modified mark, the save prompt before
// New, Open and closing, autosave, the close's dictionary writes, encodings kept byte for byte,
// failed writes, printing into a PDF, the edit commands and the font. The dialogs are answered by
// a script; the program folder and the documents live in a temporary folder.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <fstream>
#include <optional>

#include "core/settings/font_text.h"
#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "editor/document_session.h"
#include "editor/long_line_blocks.h"
#include "editor/print_document.h"
#include "editor/t_form1.h"
#include "platform/application.h"
#include "tests/core/temp_dir.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;
using namespace std::string_literals;

namespace {

enum class Command { New, Open, Close };

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QByteArray Bytes(const std::string& s) {
    return QByteArray::fromStdString(s);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
    std::ofstream(path.toStdString(), std::ios::binary) << bytes.toStdString();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

ino_t Inode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// 1024 distinct words, "аака" … "яяка": a word file of several kilobytes.
std::string ManyWords() {
    const QString letters = U("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    std::string words;
    for (const QChar a : letters) {
        for (const QChar b : letters) words += (QString(a) + b + U("ка\r\n")).toStdString();
    }
    return words;
}

}  // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(velaris::MessageResult)
Q_DECLARE_METATYPE(velaris::DocumentEncoding)

class DocumentTest : public QObject, MainWindowFixture {
    Q_OBJECT

    static Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

    // Runs a command that asks to save first; true when it closed the window.
    bool Run(Command command) {
        switch (command) {
            case Command::New:
                form_->N2Click();
                return false;
            case Command::Open:
                form_->N3Click();
                return false;
            case Command::Close:
                return form_->close();
        }
        return false;
    }
    QTimer* TimerSave() { return form_->findChild<QTimer*>("TimerSave"); }
    QString Title() { return form_->windowTitle(); }
    // The text as the file holds it: toPlainText() would show a no-break space as a space.
    QString RawText() {
        return Memo()->document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
    }

    // The window with autosave off; what the start-up showed is forgotten, so a test's script
    // starts with the command under test.
    void Start(bool modeOn = false, const std::string& words = "слово\r\n") {
        PrepareDictionary(modeOn, words);
        StartWindow();
        QVERIFY(dialogs_->AllAnswered());
        dialogs_->messages.clear();
        dialogs_->asked.clear();
    }

    // Opens `path` through the Open command of a saved document.
    void Open(const QString& path) {
        QVERIFY(form_->State().DocumentSaved);
        dialogs_->AnswerOpenFile(path);
        form_->N3Click();
        QCOMPARE(form_->State().DocumentPath, path.toStdString());
        // A large file's progress window had the keys meanwhile: the text area takes them back.
        QTRY_COMPARE(QApplication::focusWidget(), Memo());
    }

    // One autosave tick from the real timer, with a period short enough for a test.
    void AutosaveTick() {
        QSignalSpy ticks(TimerSave(), &QTimer::timeout);
        TimerSave()->start(20);
        QVERIFY(ticks.wait(5000));
        TimerSave()->stop();
        form_->Document().FinishAutosave();  // the write runs beside the window; take its outcome
    }

    static void VerifySavePrompt(const ScriptedDialogs::Message& m) {
        QCOMPARE(m.caption, U("Внимание!"));
        QCOMPARE(m.text, U("Сохранить файл?"));
        QCOMPARE(m.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(m.type, MessageType::Plain);
    }

    // The text area printed into a PDF through the print dialog and read back as text, pages
    // separated by form feeds.
    QString PrintedText() {
        const QString pdf = Path("печать.pdf");
        dialogs_->AnswerPrint(pdf);
        form_->N22Click();
        return PdfText(pdf);
    }

    static QString PdfText(const QString& pdf) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
        if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
            qWarning("pdftotext: %s", pdftotext.readAllStandardError().constData());
            return {};
        }
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Where the first word of the PDF's first page begins, in points from the paper's corner.
    static QPointF FirstWordCorner(const QString& pdf) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {"-bbox", "-l", "1", pdf, "-"});
        pdftotext.waitForFinished(60000);
        const QRegularExpressionMatch word =
            QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""))
                .match(QString::fromUtf8(pdftotext.readAllStandardOutput()));
        return word.hasMatch() ? QPointF(word.captured(1).toDouble(), word.captured(2).toDouble())
                               : QPointF(-1, -1);
    }

    static QStringList NonEmptyLines(const QString& text) {
        QStringList lines;
        for (const QString& line : text.split(QRegularExpression("[\n\f]"))) {
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        }
        return lines;
    }

  private slots:
    void init() {
        SetUpWindowFixture();
        QVERIFY(dir_->isValid());
        // Errors that escape an event handler reach the script's message boxes, as in the program.
        App().SetDialogs(dialogs_.get());
    }
    void cleanup() { TearDownWindowFixture(); }

    void titleAndSavedFlagFollowTheDocument() {
        WriteFile(Path("docs/a.txt"), Bytes(Cp("текст\r\n")));
        Start();
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt"));
        QVERIFY(form_->State().DocumentSaved);

        Type("х");
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
        QVERIFY(!form_->State().DocumentSaved);

        // Save of an untitled document asks for a name; a cancelled dialog changes nothing.
        form_->N4Click();
        QCOMPARE(dialogs_->asked.size(), size_t(1));
        QCOMPARE(dialogs_->asked[0].kind, ScriptedDialogs::AskKind::SaveFile);
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
        dialogs_->AnswerSaveFile(Path("docs/первый.txt"));
        form_->N4Click();
        QCOMPARE(ReadFile(Path("docs/первый.txt")), Bytes(Cp("х")));
        QCOMPARE(Title(), U("Веларис 2 - первый.txt"));
        QVERIFY(form_->State().DocumentSaved);

        Open(Path("docs/a.txt"));
        QCOMPARE(Title(), U("Веларис 2 - a.txt"));
        QCOMPARE(Text(), U("текст\n"));
        QVERIFY(form_->State().DocumentSaved);

        Memo()->moveCursor(QTextCursor::End);
        Type("!");
        QCOMPARE(Title(), U("Веларис 2 - a.txt*"));
        QVERIFY(!form_->State().DocumentSaved);
        form_->N4Click();  // a titled document is saved without a dialog
        QCOMPARE(ReadFile(Path("docs/a.txt")), Bytes(Cp("текст\r\n!")));
        QCOMPARE(Title(), U("Веларис 2 - a.txt"));

        Type("?");
        dialogs_->AnswerSaveFile(Path("docs/b.txt"));
        form_->N5Click();
        QCOMPARE(ReadFile(Path("docs/b.txt")), Bytes(Cp("текст\r\n!?")));
        QCOMPARE(ReadFile(Path("docs/a.txt")), Bytes(Cp("текст\r\n!")));
        QCOMPARE(form_->State().DocumentPath, Path("docs/b.txt").toStdString());
        QCOMPARE(Title(), U("Веларис 2 - b.txt"));

        // Save as with the dialog cancelled keeps the document where it was.
        Type(".");
        form_->N5Click();
        QCOMPARE(form_->State().DocumentPath, Path("docs/b.txt").toStdString());
        QCOMPARE(Title(), U("Веларис 2 - b.txt*"));

        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt"));
        QCOMPARE(Text(), QString());
        QCOMPARE(form_->State().DocumentPath, std::string());
        QVERIFY(form_->State().DocumentSaved);
        QCOMPARE(ReadFile(Path("docs/b.txt")), Bytes(Cp("текст\r\n!?")));
        QVERIFY(dialogs_->AllAnswered());
    }

    void savePromptAnswers_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<MessageResult>("answer");
        QTest::addColumn<bool>("nameGiven");  // the save dialog's answer after Yes
        QTest::addColumn<bool>("goesOn");
        const std::pair<Command, const char*> commands[] = {
            {Command::New, "new"}, {Command::Open, "open"}, {Command::Close, "close"}};
        for (const auto& [command, name] : commands) {
            QTest::addRow("%s: yes, saved", name) << command << MessageResult::Yes << true << true;
            QTest::addRow("%s: yes, save dialog cancelled", name)
                << command << MessageResult::Yes << false << false;
            QTest::addRow("%s: no", name) << command << MessageResult::No << false << true;
            QTest::addRow("%s: cancel", name) << command << MessageResult::Cancel << false << false;
        }
    }

    void savePromptAnswers() {
        QFETCH(Command, command);
        QFETCH(MessageResult, answer);
        QFETCH(bool, nameGiven);
        QFETCH(bool, goesOn);
        WriteFile(Path("docs/другой.txt"), Bytes(Cp("другой\r\n")));
        const QString saved = Path("docs/черновик.txt");
        Start();
        Type("черновик");

        dialogs_->AnswerMessage(answer);
        if (answer == MessageResult::Yes) {
            dialogs_->AnswerSaveFile(nameGiven ? std::optional(saved) : std::nullopt);
        }
        if (command == Command::Open) dialogs_->AnswerOpenFile(Path("docs/другой.txt"));
        const bool closed = Run(command);

        QCOMPARE(dialogs_->messages.size(), size_t(1));
        VerifySavePrompt(dialogs_->messages[0]);
        QCOMPARE(QFile::exists(saved), nameGiven);
        if (nameGiven) QCOMPARE(ReadFile(saved), Bytes(Cp("черновик")));

        if (!goesOn) {
            QCOMPARE(Text(), U("черновик"));
            QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
            QVERIFY(!form_->State().DocumentSaved);
            QVERIFY(form_->isVisible());
            QVERIFY(!closed);
            return;
        }
        switch (command) {
            case Command::New:
                QCOMPARE(Text(), QString());
                QCOMPARE(Title(), U("Веларис 2 - Новый.txt"));
                QCOMPARE(form_->State().DocumentPath, std::string());
                break;
            case Command::Open:
                QCOMPARE(Text(), U("другой\n"));
                QCOMPARE(Title(), U("Веларис 2 - другой.txt"));
                break;
            case Command::Close:
                QVERIFY(closed);
                QVERIFY(!form_->isVisible());
                break;
        }
        // A window closed with No keeps its changes unsaved.
        QCOMPARE(form_->State().DocumentSaved, command != Command::Close || nameGiven);
        QVERIFY(dialogs_->AllAnswered());
    }

    // Only a changed document stops Open and the close with the prompt; New always asks.
    void promptOnlyWhereItIsDue() {
        WriteFile(Path("docs/a.txt"), Bytes(Cp("текст\r\n")));
        Start();
        dialogs_->AnswerMessage(MessageResult::Cancel);
        form_->N2Click();
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        VerifySavePrompt(dialogs_->messages[0]);

        dialogs_->messages.clear();
        Open(Path("docs/a.txt"));
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(Text(), U("текст\n"));

        QVERIFY(form_->close());
        QVERIFY(dialogs_->messages.empty());
        QVERIFY(!form_->isVisible());
    }

    // Each untitled document autosaves into a file of its own, which its title names; a file an
    // earlier document left is never taken. A start that finds such files says so, and its first
    // Open starts in their folder.
    void untitledDocumentsNeverShareAnAutosaveFile() {
        Start();
        Type("один");
        AutosaveTick();
        QCOMPARE(ReadFile(Path("несохраненые/Новый.txt")), Bytes(Cp("один")));
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt"));
        QVERIFY(form_->State().DocumentSaved);

        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();
        Type("два");
        AutosaveTick();
        QCOMPARE(ReadFile(Path("несохраненые/Новый.txt")), Bytes(Cp("один")));
        QCOMPARE(ReadFile(Path("несохраненые/Новый 2.txt")), Bytes(Cp("два")));
        QCOMPARE(Title(), U("Веларис 2 - Новый 2.txt"));
        Type("2");
        form_->N4Click();  // Save: the document's own file, no dialog
        QCOMPARE(ReadFile(Path("несохраненые/Новый 2.txt")), Bytes(Cp("два2")));
        // A document saved under a name of its own takes its autosaved copy away.
        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();
        Type("три");
        AutosaveTick();
        QCOMPARE(ReadFile(Path("несохраненые/Новый 3.txt")), Bytes(Cp("три")));
        dialogs_->AnswerSaveFile(Path("три.txt"));
        form_->N5Click();
        QVERIFY(!QFile::exists(Path("несохраненые/Новый 3.txt")));

        // The next start: the two kept documents are announced, and Open starts with them.
        form_.reset();
        StartWindow();
        auto* notice = form_->findChild<QLabel*>("Panel4");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(U("прошлых сеансов: 2")), qPrintable(notice->text()));
        form_->N3Click();
        QCOMPARE(dialogs_->asked.back().folder, Path("несохраненые"));
        form_->N3Click();
        QCOMPARE(dialogs_->asked.back().folder, QString());
        Type("четыре");
        AutosaveTick();
        QCOMPARE(ReadFile(Path("несохраненые/Новый.txt")), Bytes(Cp("один")));
        QCOMPARE(ReadFile(Path("несохраненые/Новый 3.txt")), Bytes(Cp("четыре")));
    }

    // Paragraphs are shown whole up to 10 000 characters; a longer line comes in pieces and is
    // saved whole.
    void longParagraphsAreShownWhole() {
        const QString paragraph = U("слово ").repeated(1666) + U("конец");  // 10 001 → 10 000
        const QString whole = paragraph.left(10000);
        const QString longer = paragraph.repeated(3);
        WriteFile(Path("docs/абзац.txt"), Bytes(Cp((whole + "\r\n" + longer).toStdString())));
        Start();
        Open(Path("docs/абзац.txt"));
        QCOMPARE(Memo()->document()->firstBlock().text(), whole);
        QVERIFY(Memo()->document()->blockCount() > 2);  // the 30 000 characters in pieces
        form_->N4Click();
        QCOMPARE(ReadFile(Path("docs/абзац.txt")),
                 Bytes(Cp((whole + "\r\n" + longer).toStdString())));
    }

    // Save as offers the encodings, the document's own first, and writes the one chosen; the
    // status bar shows the document's encoding.
    void saveAsChoosesTheEncoding() {
        Start();
        auto* encoding = form_->findChild<QLabel*>("Panel3");
        QCOMPARE(encoding->text(), U("Windows-1251"));
        Type("Привет");
        dialogs_->AnswerSaveFile(Path("u.txt"), 1);  // "Текст UTF-8"
        form_->N5Click();
        const ScriptedDialogs::Asked asked = dialogs_->asked.back();
        QCOMPARE(asked.detail, U("Текст Windows-1251 (*.txt);;Текст UTF-8 (*.txt);;"
                                 "Текст UTF-16, Юникод (*.txt)"));
        QCOMPARE(asked.filterIndex, 0);
        QCOMPARE(ReadFile(Path("u.txt")), U("Привет").toUtf8());
        QCOMPARE(encoding->text(), U("UTF-8"));
        dialogs_->AnswerSaveFile(Path("w.txt"));  // the preselected filter kept
        form_->N5Click();
        QCOMPARE(dialogs_->asked.back().filterIndex, 1);
        QCOMPARE(ReadFile(Path("w.txt")), U("Привет").toUtf8());
        dialogs_->AnswerSaveFile(Path("w.txt"), 0);
        form_->N5Click();
        QCOMPARE(ReadFile(Path("w.txt")), Bytes(Cp("Привет")));
        QCOMPARE(encoding->text(), U("Windows-1251"));
        Open(Path("u.txt"));
        QCOMPARE(encoding->text(), U("UTF-8"));
        dialogs_->AnswerSaveFile(Path("v.txt"), 2);
        form_->N5Click();
        QCOMPARE(ReadFile(Path("v.txt")), QByteArray("\xFF\xFE\x1F\x04\x40\x04\x38\x04"
                                                     "\x32\x04\x35\x04\x42\x04",
                                                     14));
        QCOMPARE(encoding->text(), U("UTF-16 LE"));
        Open(Path("v.txt"));
        QCOMPARE(Text(), U("Привет"));
        QCOMPARE(encoding->text(), U("UTF-16 LE"));
        // A 1251 document that gains a character the code page lacks is saved as UTF-8, and
        // the typist is told.
        Open(Path("w.txt"));
        Memo()->moveCursor(QTextCursor::End);
        Type("日");
        form_->N4Click();
        QCOMPARE(ReadFile(Path("w.txt")), U("Привет日").toUtf8());
        QCOMPARE(form_->findChild<QLabel*>("Panel4")->text(),
                 U("Документ сохранён в UTF-8: в нём есть знаки, которых нет в Windows-1251"));
    }

    // Every file dialog of the window names each file type once and gives its pattern once
    // ("Текст (*.txt)", never "Текст (*.txt) (*.txt)").
    void fileTypesGiveTheirPatternOnce() {
        Start(true);
        form_->N3Click();
        form_->N5Click();
        form_->NLearnTextClick();
        QStringList filters;
        for (const ScriptedDialogs::Asked& asked : dialogs_->asked) {
            filters << asked.detail.split(QStringLiteral(";;"));
        }
        QCOMPARE(dialogs_->asked.size(), std::size_t(3));
        const QRegularExpression onePattern(QStringLiteral("^[^()*]*\\S \\(\\*[^()]*\\)$"));
        for (const QString& filter : filters) {
            QVERIFY2(onePattern.match(filter).hasMatch(), qPrintable(filter));
        }
    }

    // Print asks the print dialog (cancelled: nothing printed), the preview paints the same
    // pages; both read back from the PDF.
    void printGoesThroughTheDialogAndThePreview() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        Start();
        Memo()->setPlainText(U("Первая страница"));
        form_->N22Click();  // the dialog cancelled
        QCOMPARE(dialogs_->asked.back().kind, ScriptedDialogs::AskKind::Print);
        QVERIFY(!QFile::exists(Path("печать.pdf")));
        QVERIFY(PrintedText().contains(U("Первая страница")));
        QCOMPARE(form_->findChild<QLabel*>("Panel4")->text(),
                 U("Напечатано в файл «") + Path("печать.pdf") + U("»"));
        // Inside margins of 20 mm (57 points), or those the page setup gives.
        const QPointF corner = FirstWordCorner(Path("печать.pdf"));
        QVERIFY2(corner.x() >= 56 && corner.x() < 60 && corner.y() >= 56 && corner.y() < 62,
                 qPrintable(QString("%1 %2").arg(corner.x()).arg(corner.y())));
        form_->Document().Printer().setPageMargins(QMarginsF(30, 30, 30, 30),
                                                   QPageLayout::Millimeter);
        PrintedText();
        QVERIFY(FirstWordCorner(Path("печать.pdf")).x() >= 85);
        dialogs_->previewPdf = Path("просмотр.pdf");
        form_->findChild<QAction*>("NPreview")->trigger();
        QCOMPARE(dialogs_->asked.back().kind, ScriptedDialogs::AskKind::Preview);
        QVERIFY(PdfText(Path("просмотр.pdf")).contains(U("Первая страница")));

        // The pages the dialog asks for, and only those.
        QStringList lines;
        for (int i = 1; i <= 200; ++i) lines << U("Строка %1").arg(i);
        Memo()->setPlainText(lines.join('\n'));
        form_->Document().Printer().setFromTo(2, 2);
        const QString second = PrintedText();
        form_->Document().Printer().setFromTo(0, 0);
        QCOMPARE(second.count('\f'), qsizetype(1));
        QVERIFY(!second.contains(U("Строка 1\n")) && !second.contains(U("Строка 200")));
        QVERIFY(NonEmptyLines(second).size() > 10);
    }

    void autosaveRewritesTheOpenFile() {
        WriteFile(Path("docs/a.txt"), Bytes(Cp("текст\r\n")));
        Start();
        Open(Path("docs/a.txt"));
        Memo()->moveCursor(QTextCursor::End);
        Type("ж");
        QCOMPARE(Title(), U("Веларис 2 - a.txt*"));
        AutosaveTick();
        QCOMPARE(ReadFile(Path("docs/a.txt")), Bytes(Cp("текст\r\nж")));
        QCOMPARE(Title(), U("Веларис 2 - a.txt"));
        QVERIFY(form_->State().DocumentSaved);
        QVERIFY(!QDir(Path("несохраненые")).exists());
    }

    // The catalogue, which this copy did not change, is not written: another copy's stays.
    void closeSavesTheAddedWordAndLeavesTheCatalogue() {
        Start(true, ManyWords());
        const QString words = Path("словари/Общий.txt");
        const QString catalogue = Path("словари/config.ini");
        const QByteArray oldWords = ReadFile(words);
        const ino_t oldCatalogue = Inode(catalogue);
        Type("Новое");
        Key(Qt::Key_F5);
        QCOMPARE(form_->State().UnsavedWordCount, 1);

        dialogs_->AnswerMessage(MessageResult::No);
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
        const QByteArray saved = ReadFile(words);
        QCOMPARE(saved.size(), oldWords.size() + 7);
        QVERIFY(saved.contains(Bytes("\n" + Cp("новое\r\n"))));
        QCOMPARE(Inode(catalogue), oldCatalogue);
    }

    // When the word file cannot be written the window stays open with the words still in
    // memory.
    void failedWordFileKeepsTheWindowOpen() {
        Start(true, ManyWords());
        const QString words = Path("словари/Общий.txt");
        const QString catalogue = Path("словари/config.ini");
        const QByteArray oldWords = ReadFile(words);
        const QByteArray oldCatalogueBytes = ReadFile(catalogue);
        const ino_t oldCatalogue = Inode(catalogue);
        QVERIFY(oldWords.size() > 1024 && oldCatalogueBytes.size() < 1024);
        Type("Новое");
        Key(Qt::Key_F5);

        dialogs_->AnswerMessage(MessageResult::No);
        bool closed = true;
        {
            const testing::FileSizeLimit limit(1024);
            closed = form_->close();
        }
        QVERIFY(!closed);
        QVERIFY(form_->isVisible());
        // The error, then the question whether to close without the words: declined here.
        QCOMPARE(dialogs_->messages.size(), size_t(3));
        QCOMPARE(dialogs_->messages[1].type, MessageType::Error);
        QVERIFY2(dialogs_->messages[1].text.contains(U("Общий.txt")),
                 qPrintable(dialogs_->messages[1].text));
        QCOMPARE(dialogs_->messages[2].buttons, MessageButtons::OkCancel);
        QCOMPARE(dialogs_->messages[2].answer, MessageResult::Cancel);
        QCOMPARE(ReadFile(words), oldWords);
        QCOMPARE(Inode(catalogue), oldCatalogue);
        QCOMPARE(ReadFile(catalogue), oldCatalogueBytes);
        QCOMPARE(QDir(Path("словари")).entryList(QDir::Files).size(),
                 qsizetype(3));  // no temporary left
        QCOMPARE(form_->State().UnsavedWordCount, 1);

        dialogs_->AnswerMessage(MessageResult::No);
        QVERIFY(form_->close());
        QVERIFY(ReadFile(words).contains(Bytes("\n" + Cp("новое\r\n"))));
        QCOMPARE(Inode(catalogue), oldCatalogue);
    }

    void openAndSaveKeepTheBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<DocumentEncoding>("encoding");
        QTest::addColumn<QByteArray>("saved");
        const auto cp = [](const char* utf8) { return Bytes(Cp(utf8)); };
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("1251, CR LF")
            << cp("Привет, мир!\r\nВторая строка\r\n") << U("Привет, мир!\nВторая строка\n")
            << DocumentEncoding::Cp1251 << cp("Привет, мир!\r\nВторая строка\r\n");
        QTest::newRow("1251, LF") << cp("один\nдва\n") << U("один\nдва\n")
                                  << DocumentEncoding::Cp1251 << cp("один\nдва\n");
        QTest::newRow("1251, lone CR")
            << cp("один\rдва") << U("один\nдва") << DocumentEncoding::Cp1251 << cp("один\rдва");
        QTest::newRow("1251, mixed breaks") << cp("а\r\n\rб\n\nв") << U("а\n\nб\n\nв")
                                            << DocumentEncoding::Cp1251 << cp("а\r\n\rб\n\nв");
        QTest::newRow("1251 beginning with яю")
            << cp("яюПривет") << U("яюПривет") << DocumentEncoding::Cp1251 << cp("яюПривет");
        QTest::newRow("1251, no-break space and signs")
            << cp("один\u00A0два € № ёЁ «»—") << U("один\u00A0два € № ёЁ «»—")
            << DocumentEncoding::Cp1251 << cp("один\u00A0два € № ёЁ «»—");
        QTest::newRow("1251, the unassigned byte")
            << QByteArray("a\x98z") << U("a\u0098z") << DocumentEncoding::Cp1251
            << QByteArray("a\x98z");
        QTest::newRow("ASCII") << QByteArray("plain\r\n") << U("plain\n")
                               << DocumentEncoding::Cp1251 << QByteArray("plain\r\n");
        QTest::newRow("empty") << QByteArray() << QString() << DocumentEncoding::Cp1251
                               << QByteArray();
        QTest::newRow("UTF-8, CR LF")
            << QByteArray("Привет\r\nмир 日本\r\n") << U("Привет\nмир 日本\n")
            << DocumentEncoding::Utf8 << QByteArray("Привет\r\nмир 日本\r\n");
        QTest::newRow("UTF-8, LF") << QByteArray("Привет\nмир") << U("Привет\nмир")
                                   << DocumentEncoding::Utf8 << QByteArray("Привет\nмир");
        QTest::newRow("UTF-8, line and paragraph separators")
            << QByteArray("да\u2028нет\u2029и\n") << U("да\u2028нет\nи\n") << DocumentEncoding::Utf8
            << QByteArray("да\u2028нет\u2029и\n");
        // Two more characters the text area takes as the end of a block.
        QTest::newRow("UTF-8, U+FDD0 and U+FDD1")
            << QByteArray("да\uFDD0нет\uFDD1и") << U("да\nнет\nи") << DocumentEncoding::Utf8
            << QByteArray("да\uFDD0нет\uFDD1и");
        QTest::newRow("UTF-8 with BOM")
            << bom + "Привет\r\n"
            << U("Привет\n") << DocumentEncoding::Utf8WithBom << bom + "Привет\r\n";
        QTest::newRow("UTF-8 with BOM, ASCII")
            << bom + "abc" << U("abc") << DocumentEncoding::Utf8WithBom << bom + "abc";
        // What other systems' editors save as "Unicode": read as such, and written back so.
        const QByteArray utf16("\xFF\xFE\x4F\x04\r\0\n\0\x4E\x04", 10);
        QTest::newRow("UTF-16 with BOM")
            << utf16 << U("я\nю") << DocumentEncoding::Utf16Le << utf16;
        // A lone surrogate: no UTF-16 file, read as 1251 with its zero bytes.
        const QByteArray broken = Bytes("\xFF\xFE\x61\0\n\0\0\xDC\x62\0\n\0"s);
        QTest::newRow("UTF-16 with a lone surrogate")
            << broken << QString::fromUtf8(Bytes("яюa\0\n\0\0Ьb\0\n\0"s))
            << DocumentEncoding::Cp1251 << broken;
    }

    void openAndSaveKeepTheBytes() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(DocumentEncoding, encoding);
        QFETCH(QByteArray, saved);
        const QString path = Path("docs/d.txt");
        WriteFile(path, file);
        Start();
        Open(path);
        QCOMPARE(RawText(), shown);
        QCOMPARE(Memo()->document()->blockCount(), int(shown.count('\n')) + 1);
        QCOMPARE(form_->State().DocumentEncoding, encoding);
        form_->N4Click();
        QCOMPARE(ReadFile(path), saved);
        QCOMPARE(form_->State().DocumentEncoding, encoding);
    }

    // What the typist did not touch is saved as it was read: each line's own end, the zero
    // bytes of a UTF-16 file read as 1251, the line and paragraph separators; typed lines end as
    // most of the file's lines do. In `typed`, "\n" is Enter, "\r" Shift+Enter, "\b" Backspace.
    void typingKeepsTheUntouchedBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("at");  // where the caret starts; -1: at the end
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("notice");  // said in the status bar; empty: nothing of UTF-8
        const auto cp = [](const char* utf8) { return Bytes(Cp(utf8)); };
        QTest::newRow("1251, LF") << cp("один\nдва\n") << -1 << U("три\nчетыре")
                                  << cp("один\nдва\nтри\nчетыре") << QString();
        QTest::newRow("1251, CR LF")
            << cp("один\r\n") << -1 << U("два\nтри") << cp("один\r\nдва\r\nтри") << QString();
        QTest::newRow("1251, mixed")
            << cp("а\r\nб\nв\n") << -1 << U("\nг") << cp("а\r\nб\nв\n\nг") << QString();
        QTest::newRow("1251, Enter inside a line of its own end")
            << cp("а\r\nбв\nг\n") << 3 << U("\n") << cp("а\r\nб\nв\nг\n") << QString();
        QTest::newRow("1251 beginning with яю")
            << cp("яюПривет") << -1 << U("ы") << cp("яюПриветы") << QString();
        QTest::newRow("UTF-16 with a lone surrogate, LF")
            << Bytes("\xFF\xFE\x61\0\n\0\0\xDC\x62\0\n\0"s) << -1 << U("ж")
            << Bytes("\xFF\xFE\x61\0\n\0\0\xDC\x62\0\n\0\xE6"s) << QString();
        QTest::newRow("UTF-16 with a lone surrogate, CR LF")
            << Bytes("\xFF\xFE\x61\0\r\0\n\0\0\xDC"s) << -1 << U("ж")
            << Bytes("\xFF\xFE\x61\0\r\0\n\0\0\xDC\xE6"s) << QString();
        // Without the lone surrogate the bytes would read back as UTF-16: UTF-8, and said so.
        QTest::newRow("1251 that would read as UTF-16")
            << Bytes("\xFF\xFE\x61\0\0\xDC"s) << -1 << U("\bb") << Bytes("\xEF\xBB\xBFяюa\0\0b"s)
            << U("Документ сохранён в UTF-8: записанный в Windows-1251, он открылся бы в другой "
                 "кодировке");
        QTest::newRow("UTF-8, U+2028")
            << QByteArray("да\u2028нет") << -1 << U("!") << QByteArray("да\u2028нет!") << QString();
        QTest::newRow("UTF-8, U+2029") << QByteArray("да\u2029нет\n") << -1 << U("и")
                                       << QByteArray("да\u2029нет\nи") << QString();
        QTest::newRow("UTF-8, Enter after U+2029") << QByteArray("да\u2029нет") << 4 << U("\n")
                                                   << QByteArray("да\u2029н\r\nет") << QString();
        QTest::newRow("UTF-8, Shift+Enter")
            << QByteArray("да\nнет") << -1 << U("\rи") << QByteArray("да\nнет\nи") << QString();
    }

    void typingKeepsTheUntouchedBytes() {
        QFETCH(QByteArray, file);
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        QFETCH(QString, notice);
        const QString path = Path("docs/d.txt");
        WriteFile(path, file);
        Start();
        Open(path);
        QTextCursor caret(Memo()->document());
        at < 0 ? void(caret.movePosition(QTextCursor::End)) : caret.setPosition(at);
        Memo()->setTextCursor(caret);
        for (const QChar c : typed) {
            if (c == '\n' || c == '\r') {
                Key(Qt::Key_Return, c == '\r' ? Qt::ShiftModifier : Qt::NoModifier);
            } else if (c == '\b') {
                Key(Qt::Key_Backspace);
            } else {
                Type(QString(c));
            }
        }
        form_->N4Click();
        QCOMPARE(ReadFile(path), saved);
        const QString shown = form_->findChild<QLabel*>("Panel4")->text();
        if (notice.isEmpty()) {
            QVERIFY2(!shown.contains(U("UTF")), qPrintable(shown));
            // Undone, the file's own bytes come back.
            while (Memo()->document()->isUndoAvailable()) Memo()->undo();
            form_->N4Click();
            QCOMPARE(ReadFile(path), file);
        } else {
            QCOMPARE(shown, notice);
        }
    }

    // Autosave writes a file only when the document differs from it: an untouched file keeps
    // its bytes and its time stamp. Once typed into, it keeps its line ends.
    void autosaveLeavesAnUntouchedFileAlone() {
        const QString path = Path("docs/lf.txt");
        WriteFile(path, Bytes(Cp("один\nдва\n")));
        const ino_t before = Inode(path);
        Start();
        Open(path);
        AutosaveTick();
        QCOMPARE(Inode(path), before);
        QCOMPARE(ReadFile(path), Bytes(Cp("один\nдва\n")));
        QCOMPARE(Title(), U("Веларис 2 - lf.txt"));
        Memo()->moveCursor(QTextCursor::End);
        Type("три");
        AutosaveTick();
        QCOMPARE(ReadFile(path), Bytes(Cp("один\nдва\nтри")));
        QCOMPARE(Title(), U("Веларис 2 - lf.txt"));
        const ino_t written = Inode(path);
        AutosaveTick();
        QCOMPARE(Inode(path), written);
    }

    void typedCharacterOutside1251SavesUtf8_data() {
        QTest::addColumn<bool>("modeOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<DocumentEncoding>("encoding");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("日") << false << U("日") << DocumentEncoding::Utf8
                            << QByteArray("привет\r\n日");
        QTest::newRow("日, dictionary mode")
            << true << U("日") << DocumentEncoding::Utf8 << QByteArray("привет\r\n日");
        QTest::newRow("😀") << false << U("😀") << DocumentEncoding::Utf8
                           << QByteArray("привет\r\n😀");
        QTest::newRow("€ is in 1251")
            << false << U("€") << DocumentEncoding::Cp1251 << Bytes(Cp("привет\r\n€"));
    }

    void typedCharacterOutside1251SavesUtf8() {
        QFETCH(bool, modeOn);
        QFETCH(QString, typed);
        QFETCH(DocumentEncoding, encoding);
        QFETCH(QByteArray, saved);
        const QString path = Path("docs/d.txt");
        WriteFile(path, Bytes(Cp("привет\r\n")));
        Start(modeOn);
        Open(path);
        Memo()->moveCursor(QTextCursor::End);
        Type(typed);
        QCOMPARE(Text(), U("привет\n") + typed);
        form_->N4Click();
        QCOMPARE(ReadFile(path), saved);
        QCOMPARE(form_->State().DocumentEncoding, encoding);
        QVERIFY(form_->State().DocumentSaved);

        // What was saved reads back as the same text.
        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();
        Open(path);
        QCOMPARE(Text(), U("привет\n") + typed);
        QCOMPARE(form_->State().DocumentEncoding, encoding);
    }

    void failedWriteLeavesFileAndStateAlone_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "save";
        QTest::newRow("save as") << "save as";
        QTest::newRow("autosave") << "autosave";
    }

    void failedWriteLeavesFileAndStateAlone() {
        QFETCH(QString, command);
        const QString path = Path("docs/a.txt");
        const QByteArray old = Bytes(Cp("старый текст\r\n"));
        WriteFile(path, old);
        Start();
        Open(path);
        Memo()->moveCursor(QTextCursor::End);
        Type("日");  // the write would also change the encoding
        Memo()->insertPlainText(QString(200, QChar(0x0436)));
        const QString title = Title();
        QCOMPARE(title, U("Веларис 2 - a.txt*"));

        dialogs_->AnswerSaveFile(Path("docs/b.txt"));
        bool thrown = false;
        {
            const testing::FileSizeLimit limit(64);
            try {
                if (command == "save") form_->N4Click();
                if (command == "save as") form_->N5Click();
                if (command == "autosave") {
                    form_->TimerSaveTimer();
                    form_->Document().FinishAutosave();
                    // Told in the status bar, not thrown (failedAutosaveIsShownAndRetried).
                    thrown = form_->findChild<QLabel*>("Panel4")->text().contains("a.txt");
                }
            } catch (const FileError& e) {
                thrown = true;
                QVERIFY2(
                    QString::fromUtf8(e.what()).contains(command == "save as" ? "b.txt" : "a.txt"),
                    e.what());
            }
        }
        QVERIFY(thrown);
        QCOMPARE(ReadFile(path), old);
        QCOMPARE(QDir(Path("docs")).entryList(QDir::Files), QStringList{"a.txt"});
        QCOMPARE(form_->State().DocumentPath, path.toStdString());
        QVERIFY(!form_->State().DocumentSaved);
        QCOMPARE(form_->State().DocumentEncoding, DocumentEncoding::Cp1251);
        QCOMPARE(Title(), title);
    }

    // A large file shows its beginning at once and the rest from the event loop; a key, Save or
    // autosave takes the whole text first, and the rest arriving is no change to the document.
    void largeFileArrivesInSlices() {
        QString text;
        for (int i = 0; i < 40000; ++i) text += U("строка номер ") + QString::number(i) + "\n";
        const QString path = Path("docs/большой.txt");
        WriteFile(path, Bytes(Cp(QString(text).replace("\n", "\r\n").toStdString())));
        Start();
        int turns = 0;
        QTimer turn;
        connect(&turn, &QTimer::timeout, this, [&turns] { ++turns; });
        turn.start(0);
        Open(path);
        turn.stop();
        QVERIFY2(turns > 2, qPrintable(QString::number(turns)));  // the window kept turning
        QVERIFY(!Memo()->isReadOnly());
        QCOMPARE(Text(), text);
        QCOMPARE(Title(), U("Веларис 2 - большой.txt"));
        QVERIFY(form_->State().DocumentSaved);
        QVERIFY(!Memo()->document()->isUndoAvailable());  // the file's arrival is no step to undo

        // Again, and a key pressed at once goes after the whole text is in.
        form_->N2Click();
        Open(path);
        Memo()->moveCursor(QTextCursor::End);
        Type("!");
        QCOMPARE(Text(), text + "!");
        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();
        Open(path);
        const QString copy = Path("docs/копия.txt");
        dialogs_->AnswerSaveFile(copy);
        form_->N5Click();  // Save as at once takes the whole text too
        QCOMPARE(ReadFile(copy), Bytes(Cp(QString(text).replace("\n", "\r\n").toStdString())));
        dialogs_->AnswerOpenFile(path);
        form_->N3Click();
        form_->N4Click();
        QCOMPARE(ReadFile(path), Bytes(Cp(QString(text).replace("\n", "\r\n").toStdString())));
    }

    // A file over the size limit is refused before it is read, and the message says its size
    // and the limit; a file at the limit opens. (The real limit is hundreds of megabytes.)
    void openRefusesAFileOverTheSizeLimit() {
        const QString a = Path("docs/a.txt");
        WriteFile(a, Bytes(Cp("текст")));
        WriteFile(Path("docs/большой.txt"), QByteArray(3000, 'x'));
        WriteFile(Path("docs/ровно.txt"), QByteArray(2048, 'y'));
        Start();
        Open(a);
        form_->Document().SetSizeLimit(2048);
        dialogs_->AnswerOpenFile(Path("docs/большой.txt"));
        QString message;
        try {
            form_->N3Click();
        } catch (const FileError& e) {
            message = QString::fromUtf8(e.what());
        }
        for (const char* part : {"большой.txt", "2,9 КБ", "не больше 2 КБ"}) {
            QVERIFY2(message.contains(U(part)), qPrintable(message));
        }
        QCOMPARE(Text(), U("текст"));
        QCOMPARE(form_->State().DocumentPath, a.toStdString());
        QCOMPARE(Title(), U("Веларис 2 - a.txt"));
        Open(Path("docs/ровно.txt"));
        QCOMPARE(Text(), QString(2048, 'y'));
    }

    // Opening a large file shows a progress bar whose Cancel works from the start. Cancelled
    // while the file is read, nothing changes; cancelled while the text area is being filled,
    // the document becomes an empty untitled one, since a part of the file must never be saved
    // over it. The file is untouched either way.
    void openingALargeFileCanBeCancelled_data() {
        QTest::addColumn<int>("cancelAt");  // the progress bar's value, of 1000
        QTest::newRow("at once") << 0;
        QTest::newRow("while the text is shown") << 600;
    }
    void openingALargeFileCanBeCancelled() {
        QFETCH(int, cancelAt);
        QString text;
        for (int i = 0; i < 40000; ++i) text += U("строка номер ") + QString::number(i) + "\n";
        const QString big = Path("docs/большой.txt");
        const QByteArray bytes = Bytes(Cp(text.toStdString()));
        WriteFile(big, bytes);
        const QString a = Path("docs/a.txt");
        WriteFile(a, Bytes(Cp("текст")));
        Start();
        Open(a);
        QStringList names;
        QTimer::singleShot(0, this, [&] {
            auto* progress = form_->findChild<QProgressDialog*>("OpenProgress");
            if (!progress) return;
            for (QWidget* w : progress->findChildren<QWidget*>()) {
                if (qobject_cast<QProgressBar*>(w) || qobject_cast<QPushButton*>(w)) {
                    names << w->accessibleName();
                }
            }
            if (cancelAt == 0) {
                progress->cancel();
                return;
            }
            connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, progress,
                    [progress, cancelAt](int value) {
                        if (value >= cancelAt) progress->cancel();
                    });
        });
        dialogs_->AnswerOpenFile(big);
        form_->N3Click();
        QCOMPARE(names, QStringList({U("Открыто"), U("Отменить открытие")}));
        QVERIFY2(form_->findChild<QLabel*>("Panel4")->text().contains(U("отменено")),
                 qPrintable(form_->findChild<QLabel*>("Panel4")->text()));
        QCOMPARE(ReadFile(big), bytes);
        if (cancelAt == 0) {
            QCOMPARE(Text(), U("текст"));
            QCOMPARE(form_->State().DocumentPath, a.toStdString());
            QCOMPARE(Title(), U("Веларис 2 - a.txt"));
        } else {
            QCOMPARE(Text(), QString());
            QCOMPARE(form_->State().DocumentPath, std::string());
            QCOMPARE(Title(), U("Веларис 2 - Новый.txt"));
        }
        QVERIFY(form_->State().DocumentSaved);
        QVERIFY(!Memo()->isReadOnly());
    }

    // A line of a megabyte is shown in pieces short enough to lay out on every key, and comes
    // back whole: on Save, after a line break typed inside a piece, and after its undo. The
    // second line, one word longer than a piece with an emoji at the cut, is cut between
    // characters, never inside one; the third arrives in the slices of a large file.
    void longLinesAreShownInPiecesAndSavedWhole() {
        QString words;
        while (words.size() < (1 << 20)) words += U("слово ") + QString::number(words.size()) + ' ';
        QString word(LongLineBlocks::kLongestBlock - 1, QChar(0x0436));
        word += U("😀") + QString(3000, QChar(0x0436));
        const QString text = words + '\n' + word + '\n' + words + U(" конец");
        const QString path = Path("docs/длинная.txt");
        // UTF-8: the emoji has no code in 1251
        WriteFile(path, QString(text).replace("\n", "\r\n").toUtf8());
        Start();
        Open(path);
        form_->N4Click();  // takes the whole file in first
        QCOMPARE(ReadFile(path), QString(text).replace("\n", "\r\n").toUtf8());
        for (QTextBlock b = Memo()->document()->begin(); b.isValid(); b = b.next()) {
            QVERIFY(b.length() - 1 <= LongLineBlocks::kLongestBlock);
        }

        // Enter in the middle of a piece that continues a line starts a real line there. Three
        // breaks of pieces stand before the fourth block, none of them in the file.
        const QTextBlock piece = Memo()->document()->findBlockByNumber(3);
        QVERIFY(LongLineBlocks::ContinuesPrevious(piece));
        QTextCursor at(piece);
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
        Memo()->setTextCursor(at);
        Key(Qt::Key_Return);
        form_->N4Click();
        QString expected = text;
        expected.insert(piece.position() - 3 + 10, '\n');
        QCOMPARE(QString::fromUtf8(ReadFile(path)), expected.replace("\n", "\r\n"));
        Memo()->undo();
        form_->N4Click();
        QCOMPARE(ReadFile(path), QString(text).replace("\n", "\r\n").toUtf8());

        // So do the line breaks of pasted text.
        QApplication::clipboard()->setText(U("вставка\nещё"));
        Memo()->setTextCursor(at);
        Memo()->paste();
        form_->N4Click();
        expected = text;
        expected.insert(piece.position() - 3 + 10, U("вставка\nещё"));
        QCOMPARE(QString::fromUtf8(ReadFile(path)), expected.replace("\n", "\r\n"));
        Memo()->undo();
        form_->N4Click();
        QCOMPARE(ReadFile(path), QString(text).replace("\n", "\r\n").toUtf8());
    }

    // A tick that comes while a command's dialog is open does nothing, and an autosave still
    // running when Save as moves the document does not move it back.
    void autosaveKeepsOutOfCommands() {
        const QString a = Path("docs/a.txt"), b = Path("docs/b.txt");
        WriteFile(a, Bytes(Cp("текст")));
        Start();
        Open(a);
        Type("1");
        dialogs_->onMessage = [this](const ScriptedDialogs::Message&) { form_->TimerSaveTimer(); };
        dialogs_->AnswerMessage(MessageResult::No);
        form_->N2Click();  // the tick during "Сохранить файл?" writes nothing
        dialogs_->onMessage = nullptr;
        form_->Document().FinishAutosave();
        QCOMPARE(ReadFile(a), Bytes(Cp("текст")));
        QCOMPARE(form_->State().DocumentPath, std::string());

        Type("2");
        dialogs_->AnswerSaveFile(a);
        form_->N5Click();
        Type("3");
        form_->TimerSaveTimer();
        dialogs_->AnswerSaveFile(b);
        form_->N5Click();
        form_->Document().FinishAutosave();
        QCOMPARE(form_->State().DocumentPath, b.toStdString());
        QCOMPARE(ReadFile(b), Bytes(Cp("23")));
    }

    // A failed autosave is told in the status bar, never in a box that would take the typist's
    // next keys; the next tick writes again, and the notice goes.
    void failedAutosaveIsShownAndRetried() {
        const QString a = Path("docs/a.txt");
        WriteFile(a, Bytes(Cp("текст")));
        Start();
        Open(a);
        Memo()->insertPlainText(QString(200, QChar(0x0436)));
        QLabel* notice = form_->findChild<QLabel*>("Panel4");
        {
            const testing::FileSizeLimit limit(64);
            form_->TimerSaveTimer();
            QTRY_VERIFY(notice->text().startsWith(U("Автосохранение: не удалось записать")));
        }
        QVERIFY(notice->text().contains(U("a.txt")));
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(ReadFile(a), Bytes(Cp("текст")));
        Memo()->moveCursor(QTextCursor::End);
        Type(" ещё");
        QVERIFY(Text().endsWith(U(" ещё")));
        form_->TimerSaveTimer();
        form_->Document().FinishAutosave();
        QVERIFY(form_->State().DocumentSaved);
        QVERIFY(ReadFile(a).size() > 200);
        QVERIFY(notice->text().isEmpty());
    }

    // Autosave writes beside the window: typing on meanwhile keeps the document marked changed,
    // and the file holds the text as it was when the tick came.
    void typingDuringAutosaveKeepsTheMark() {
        const QString path = Path("docs/a.txt");
        WriteFile(path, Bytes(Cp("текст")));
        Start();
        Open(path);
        Memo()->moveCursor(QTextCursor::End);
        Type("1");
        form_->TimerSaveTimer();
        Type("2");
        form_->Document().FinishAutosave();
        QCOMPARE(ReadFile(path), Bytes(Cp("текст1")));
        QCOMPARE(Title(), U("Веларис 2 - a.txt*"));
        QVERIFY(!form_->State().DocumentSaved);
        form_->N4Click();
        QCOMPARE(ReadFile(path), Bytes(Cp("текст12")));
    }

    // The untitled document's autosave copy was not written, so the document is still untitled.
    void failedAutosaveOfAnUntitledDocument() {
        Start();
        Memo()->insertPlainText(QString(200, QChar(0x0436)));
        {
            const testing::FileSizeLimit limit(64);
            form_->TimerSaveTimer();
            form_->Document().FinishAutosave();
        }
        QVERIFY(form_->findChild<QLabel*>("Panel4")->text().startsWith(U("Автосохранение: ")));
        // The file taken for it stays empty (the next tick tries it again).
        QCOMPARE(ReadFile(Path("несохраненые/Новый.txt")), QByteArray());
        QVERIFY(!form_->State().DocumentSaved);
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
        QCOMPARE(form_->State().DocumentPath, std::string());

        // So Save still asks where to keep the document.
        const QString mine = Path("мой.txt");
        dialogs_->AnswerSaveFile(mine);
        form_->N4Click();
        QVERIFY(QFile::exists(mine));
        QVERIFY(!QFile::exists(Path("несохраненые/Новый.txt")));  // nothing left behind
    }

    // A plain file where the autosave folder should be: every tick says so in the status bar;
    // no box comes up to take the typist's next keys.
    void autosaveFolderThatCannotBeMadeIsToldInTheStatusBar() {
        WriteFile(Path("несохраненые"), "");
        Start();
        Type("ab");
        for (int tick = 0; tick < 2; ++tick) AutosaveTick();
        QVERIFY(dialogs_->messages.empty());
        const QString notice = form_->findChild<QLabel*>("Panel4")->text();
        QVERIFY2(notice.startsWith(U("Автосохранение: не удалось создать папку автосохранения")),
                 qPrintable(notice));
        QVERIFY2(notice.contains(U("несохраненые")), qPrintable(notice));
        Type(" cd");
        QCOMPARE(Text(), U("ab cd"));
        QCOMPARE(form_->State().DocumentPath, std::string());
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
    }

    // An untitled document with no text keeps no autosave file: not after a tick of an empty
    // start, nor once its text is all deleted; the next start has nothing to announce.
    void emptyUntitledDocumentKeepsNoAutosaveFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tickWithText");
        QTest::newRow("nothing typed") << QString() << false;
        QTest::newRow("typed, autosaved, deleted") << U("слово") << true;
        QTest::newRow("typed and deleted before a tick") << U("слово") << false;
    }
    void emptyUntitledDocumentKeepsNoAutosaveFile() {
        QFETCH(QString, typed);
        QFETCH(bool, tickWithText);
        Start();
        Type(typed);
        if (tickWithText) AutosaveTick();
        for (int i = 0; i < typed.size(); ++i) Key(Qt::Key_Backspace);
        QCOMPARE(Text(), QString());
        AutosaveTick();
        AutosaveTick();
        form_.reset();
        const QDir folder(Path("несохраненые"));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList());

        WriteFile(Path("несохраненые/Новый 5.txt"), "");  // left empty by an earlier version
        StartWindow();
        QVERIFY2(!form_->findChild<QLabel*>("Panel4")->text().contains(U("прошлых сеансов")),
                 qPrintable(form_->findChild<QLabel*>("Panel4")->text()));
        Type("текст");
        AutosaveTick();
        QCOMPARE(ReadFile(Path("несохраненые/Новый.txt")), Bytes(Cp("текст")));
    }

    void failedSaveFromThePromptStopsTheCommand_data() {
        QTest::addColumn<Command>("command");
        QTest::newRow("new") << Command::New;
        QTest::newRow("open") << Command::Open;
        QTest::newRow("close") << Command::Close;
    }

    void failedSaveFromThePromptStopsTheCommand() {
        QFETCH(Command, command);
        WriteFile(Path("docs/другой.txt"), Bytes(Cp("другой\r\n")));
        Start();
        Type("черновик");
        dialogs_->AnswerMessage(MessageResult::Yes);
        dialogs_->AnswerSaveFile(Path("нет такой папки/черновик.txt"));
        dialogs_->AnswerOpenFile(Path("docs/другой.txt"));
        bool failed = false;
        bool closed = false;
        try {
            closed = Run(command);
        } catch (const FileError&) {
            failed = true;
        }
        // The close's error is caught by the application and shown.
        if (command == Command::Close) {
            failed = dialogs_->messages.size() == 2 &&
                     dialogs_->messages[1].type == MessageType::Error &&
                     dialogs_->messages[1].text.contains(U("черновик.txt"));
        }
        QVERIFY(failed);
        QVERIFY(!closed);
        QVERIFY(form_->isVisible());
        QCOMPARE(Text(), U("черновик"));
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));
        QCOMPARE(form_->State().DocumentPath, std::string());
        QVERIFY(!form_->State().DocumentSaved);
    }

    void failedOpenChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "нет.txt";
        QTest::newRow("a folder") << "папка.txt";
    }

    void failedOpenChangesNothing() {
        QFETCH(QString, name);
        const QString path = Path("docs/a.txt");
        WriteFile(path, Bytes(Cp("текст\r\n")));
        QVERIFY(QDir().mkpath(Path("docs/папка.txt")));
        Start();
        Open(path);

        dialogs_->AnswerOpenFile(QDir(Path("docs")).filePath(name));
        bool thrown = false;
        try {
            form_->N3Click();
        } catch (const FileError& e) {
            thrown = true;
            QVERIFY2(QString::fromUtf8(e.what()).contains(name), e.what());
        }
        QVERIFY(thrown);
        QCOMPARE(Text(), U("текст\n"));
        QCOMPARE(form_->State().DocumentPath, path.toStdString());
        QVERIFY(form_->State().DocumentSaved);
        QCOMPARE(Title(), U("Веларис 2 - a.txt"));
    }

    void printingKeepsLineBreaks() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        Start();
        Memo()->setPlainText(U("Первая строка\n\nТретья строка"));
        const QString printed = PrintedText();
        QCOMPARE(NonEmptyLines(printed), QStringList({U("Первая строка"), U("Третья строка")}));
        QCOMPARE(printed.count('\f'), qsizetype(1));
        // The empty line stays between them.
        QVERIFY2(printed.contains(QRegularExpression(U("Первая строка\\s*\n\\s*\n\\s*Третья"))),
                 qPrintable(printed));
    }

    // In a fixed-pitch font what fits in a line is a number of characters.
    void printingWrapsALongParagraphAtThePaperWidth() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        Start();
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setPointSize(12);
        dialogs_->AnswerFont(FontChoice{mono, Qt::black});
        form_->N14Click();
        QStringList words;
        for (int i = 0; i < 120; ++i) words << U("слово%1").arg(i);
        const QString address(420, QChar(0x0436));  // wider than the page: broken at the margin
        Memo()->setPlainText(words.join(' ') + '\n' + address);

        QPrinter& printer = form_->Document().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        const qreal width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        const int fits =
            int(width / QFontMetricsF(Memo()->font(), &printer).horizontalAdvance(QChar(0x0436)));
        QVERIFY(fits > 20);

        QStringList lines = NonEmptyLines(PrintedText());
        QVERIFY2(lines.size() > 1, qPrintable(lines.join('\n')));
        QStringList addressLines;
        while (lines.last().startsWith(QChar(0x0436))) addressLines.prepend(lines.takeLast());
        QCOMPARE(addressLines.join(QString()), address);
        for (const QString& line : addressLines) QVERIFY2(line.size() <= fits, qPrintable(line));
        QCOMPARE(lines.join(' ').split(' '), words);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].size() <= fits, qPrintable(lines[i]));
            // Each line but the last is filled up to where the next word no longer fits.
            if (i + 1 < lines.size()) {
                const int nextWord = lines[i + 1].section(' ', 0, 0).size();
                QVERIFY2(lines[i].size() + 1 + nextWord > fits, qPrintable(lines[i]));
            }
        }
    }

    void printingALongDocumentTakesSeveralPages() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        Start();
        QStringList lines;
        for (int i = 1; i <= 200; ++i) lines << U("Строка %1").arg(i);
        Memo()->setPlainText(lines.join('\n'));
        const QString printed = PrintedText();
        QVERIFY2(printed.count('\f') > 1, qPrintable(printed));
        QCOMPARE(NonEmptyLines(printed), lines);  // every line once, in order
        // No page is left empty: each ends with a printed line.
        for (const QString& page : printed.split('\f', Qt::SkipEmptyParts)) {
            QVERIFY(!NonEmptyLines(page).isEmpty());
        }
    }

    void printingAnEmptyDocumentGivesOneBlankPage() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        Start();
        const QString printed = PrintedText();
        QCOMPARE(printed.count('\f'), qsizetype(1));
        QVERIFY2(printed.trimmed().isEmpty(), qPrintable(printed));
    }

    void printingToAnUnwritableFileThrows() {
        Start();
        Memo()->setPlainText(U("текст"));
        dialogs_->AnswerPrint(Path("нет/печать.pdf"));
        QVERIFY_THROWS_EXCEPTION(PrinterError, form_->N22Click());
    }

    void editCommands() {
        Start();
        Memo()->setPlainText(U("первая строка\nвторая"));
        const QString text = Text();
        form_->N12Click();
        form_->N10Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(Text(), text);

        QGuiApplication::clipboard()->clear();
        form_->N12Click();
        form_->N9Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(Text(), QString());
        QCOMPARE(Title(), U("Веларис 2 - Новый.txt*"));

        form_->N11Click();
        QCOMPARE(Text(), text);
        form_->N8Click();
        QCOMPARE(Text(), QString());
        form_->N8Click();
        QCOMPARE(Text(), text);  // the cut is undone as well
    }

    // Формат → Шрифт opens at the text area's font and colour, however that font came: the
    // settings read at start, the settings dialog, or this command itself.
    void fontCommandOpensAtTheTextsFont() {
        ProgramSettings settings = DefaultSettings();
        FontDescription stored = TextToFont(settings[kFontText].Value);
        stored.face = "DejaVu Serif";
        stored.size = 14;
        stored.style = kBold;
        stored.color = 0x00804020;
        settings[kFontText].Value = FontToText(stored);
        WriteSettings(Dir(), settings);
        StartWindow();
        const QFont before = Memo()->font();
        form_->N14Click();  // cancelled: nothing changes
        QCOMPARE(Memo()->font(), before);
        QCOMPARE(dialogs_->fontsOffered.size(), size_t(1));
        QCOMPARE(dialogs_->fontsOffered[0].font.family(), U("DejaVu Serif"));
        QCOMPARE(dialogs_->fontsOffered[0].font.pointSize(), 14);
        QVERIFY(dialogs_->fontsOffered[0].font.bold());
        QCOMPARE(dialogs_->fontsOffered[0].color, QColor(0x20, 0x40, 0x80));

        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSize(17);
        chosen.setItalic(true);
        dialogs_->AnswerFont(FontChoice{chosen, QColor(Qt::darkRed)});
        form_->N14Click();
        QCOMPARE(Memo()->font(), chosen);
        QCOMPARE(Memo()->palette().color(QPalette::Text), QColor(Qt::darkRed));
        form_->N14Click();
        QCOMPARE(dialogs_->fontsOffered[2].font, chosen);
        QCOMPARE(dialogs_->fontsOffered[2].color, QColor(Qt::darkRed));

        QFont fromSettings(QStringLiteral("DejaVu Sans Mono"));
        fromSettings.setPointSize(11);
        form_->SetTextFont(FontChoice{fromSettings, Qt::darkBlue});  // as the settings dialog does
        form_->N14Click();
        QCOMPARE(dialogs_->fontsOffered[3].font, fromSettings);
        QCOMPARE(dialogs_->fontsOffered[3].color, QColor(Qt::darkBlue));
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    DocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "document_test.moc"
