// The fault table in the real windows: a save of the settings (the settings dialog's OK), the
// catalogue (the dictionary editor's OK), a word file (its Save) and a document (Ctrl+S) into a
// folder that may not be written, onto a full disk and onto a read-only file. The top-level
// handler says what failed, naming the file and the reason in Russian; the old file is whole,
// no temporary file is left, and what was to be saved is still in the window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "app/window_links.h"
#include "editor/document_session.h"
#include "platform/application.h"
#include "platform/text_codec.h"
#include "tests/core/temp_dir.h"
#include "tests/fakes/main_window_fixture.h"
#include "tests/faults/disk_faults.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;
using testing::DiskFault;

// The order matches files[] and the row names, since the data rows pass these values as plain ints
// that index both.
enum Target { kSettings, kCatalogue, kWordFile, kDocument };
// The order matches reasons[] and the row names; a row's int indexes them.
enum Fault { kFolderNotWritable, kDiskFull, kReadOnlyFile };

// Reads the whole file as bytes; a file that does not exist gives an empty string, which the
// printing test compares against.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// QTest runs each private slot as a test, with init before and cleanup after it; the fixture
// supplies form_, dialogs_ and the helpers.
class WindowFaultsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    static Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

    void ClickButton(QWidget* window, const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() {
        // Each test hands dialogs_.get() to the application, so that pointer is cleared before the
        // fixture is torn down.
        App().SetDialogs(nullptr);
        TearDownWindowFixture();
    }

    // Builds the 4 × 3 = 12 rows; for example "word file, disk full" carries target 2 and fault 1.
    void savingFailsAndNothingIsLost_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("fault");
        const char* targets[] = {"settings", "catalogue", "word file", "document"};
        const char* faults[] = {"folder not writable", "disk full", "read-only file"};
        for (int t = 0; t < 4; ++t) {
            for (int f = 0; f < 3; ++f) {
                QTest::addRow("%s, %s", targets[t], faults[f]) << t << f;
            }
        }
    }
    void savingFailsAndNothingIsLost() {
        QFETCH(int, target);
        QFETCH(int, fault);
        PrepareDictionary(false, "кот\r\n");
        WriteBytes(Path("тексты/документ.txt"), Cp("Старый текст.\r\n"));
        StartWindow();
        JoinDialogs(*form_, Dir(), *dialogs_, *desktop_);
        App().SetDialogs(dialogs_.get());

        const fs::path files[] = {Dir() / "configP.ini", Dir() / "словари" / "config.ini",
                                  Dir() / "словари" / "Общий.txt",
                                  Dir() / "тексты" / "документ.txt"};
        const fs::path file = files[target];
        QWidget* dialog = nullptr;
        // Each target's window is opened and edited before any fault is armed, so only the save
        // itself meets the fault.
        switch (target) {
            case kSettings:
                emit form_->OpenSettings();
                dialog = form_->findChild<QWidget*>("TFormParams");
                break;
            case kCatalogue:
            case kWordFile: {
                form_->N17Click();
                auto* editor = form_->findChild<TForm_Clovari*>("Form_Clovari");
                dialog = editor;
                // Selects the first dictionary and adds "лев" to its one word, which gives the one
                // unsaved edit and the two words checked after the failure.
                if (target == kWordFile) {
                    editor->findChild<QListWidget*>("CheckListBox1")->setCurrentRow(0);
                    editor->CheckListBox1Click();
                    editor->findChild<QLineEdit*>("sEdit1")->setText(U("лев"));
                    editor->ButtonAddClick();
                }
                break;
            }
            case kDocument:
                // The open dialog is answered with the document's path, and text is appended so
                // there is something unsaved.
                dialogs_->AnswerOpenFile(QString::fromStdString(file.string()));
                form_->N3Click();
                Memo()->moveCursor(QTextCursor::End);
                Memo()->insertPlainText(U("Новое."));
                break;
        }
        QVERIFY(target == kDocument || dialog);
        // The old bytes and the window's text are taken just before the fault, as the state that
        // must survive.
        const std::string old = ReadFile(file);
        const QString textBefore = Text();
        // Emptied so that the first message left afterwards is the one the failed save produced.
        dialogs_->messages.clear();

        // A read-only file needs no hook: real permissions make it fail, and the hook stays
        // unarmed with DiskFault::None.
        if (fault == kReadOnlyFile) fs::permissions(file, fs::perms::owner_read);
        // Armed for the folder that holds the target file, and disarmed right after the click so
        // that the checks read and list files normally.
        testing::ArmDiskFault(fault == kFolderNotWritable ? DiskFault::FolderNotWritable
                              : fault == kDiskFull        ? DiskFault::DiskFull
                                                          : DiskFault::None,
                              file.parent_path());
        switch (target) {
            case kSettings:
                ClickButton(dialog, "BOK");
                break;
            case kCatalogue:
                ClickButton(dialog, "BOK");
                break;
            case kWordFile:
                ClickButton(dialog, "ButtonSave");
                break;
            case kDocument:
                // Ctrl+S reaches the editor only once the window has focus; QTRY_COMPARE waits for
                // the platform to report that.
                form_->activateWindow();
                QTRY_COMPARE(QGuiApplication::focusWindow(), form_->windowHandle());
                Memo()->setFocus();
                Key(Qt::Key_S, Qt::ControlModifier);
                break;
        }
        testing::DisarmDiskFault();

        // Indexed by fault, in the order of the Fault enum.
        const char* reasons[] = {"нет прав доступа", "на диске нет места",
                                 "файл доступен только для чтения"};
        QVERIFY(!dialogs_->messages.empty());
        const auto& shown = dialogs_->messages.front();
        QCOMPARE(shown.type, MessageType::Error);
        QVERIFY2(shown.text.contains(QString::fromStdString(file.filename().string())),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(U(reasons[fault])), qPrintable(shown.text));
        // The failed save must not touch the old file, and no ".velaris2-" temporary file may
        // remain in its folder.
        QCOMPARE(ReadFile(file), old);
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            QVERIFY(entry.path().filename().string().rfind(".velaris2-", 0) != 0);
        }
        // What was to be saved is still there.
        switch (target) {
            case kSettings:
            case kCatalogue:
                QVERIFY(dialog->isVisible());
                break;
            case kWordFile: {
                auto* editor = static_cast<TForm_Clovari*>(dialog);
                // The unsaved edit and the added word are still in the editor, so saving again
                // later would keep them.
                QCOMPARE(editor->UnsavedEditCount(), 1);
                QCOMPARE(editor->EditWordList()->size(), std::size_t(2));
                break;
            }
            case kDocument:
                QCOMPARE(Text(), textBefore);
                QVERIFY(!form_->State().DocumentSaved);
                break;
        }
        if (target == kCatalogue) {  // the editor's OK changed nothing before the failed write
            QCOMPARE(form_->State().DictionaryCatalog.at(0).DefaultFlag, std::string("1"));
        }
    }

    // Printing into a PDF file on a full disk or into a folder that may not be written: the
    // error says which file and why, nothing claims the print, and no empty or broken file is
    // left; an older file of that name stays whole. The size limit fails the writes of any
    // writer, Qt's own PDF output too, as a disk that fills up would.
    void printingToAFileFailsAndLeavesNothing_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("oldFile");
        // A fault of -1 marks the size-limit row, which arms no disk fault and emplaces the limit
        // instead.
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << int(kDiskFull) << false << U("на диске нет места");
        QTest::newRow("disk full, an older file")
            << int(kDiskFull) << true << U("на диске нет места");
        QTest::newRow("folder not writable")
            << int(kFolderNotWritable) << false << U("нет прав доступа");
        QTest::newRow("file size limit") << -1 << false << U("файл слишком велик");
    }
    void printingToAFileFailsAndLeavesNothing() {
        QFETCH(int, fault);
        QFETCH(bool, oldFile);
        QFETCH(QString, reason);
        PrepareDictionary(false, "кот\r\n");
        StartWindow();
        App().SetDialogs(dialogs_.get());
        Memo()->setPlainText(U("Текст для печати"));
        // The PDF gets a folder of its own, so the directory count at the end sees only the
        // printed file or the old one.
        const fs::path pdf = Dir() / "печать" / "лист.pdf";
        fs::create_directories(pdf.parent_path());
        if (oldFile) WriteBytes(QString::fromStdString(pdf.string()), "%PDF старый");
        // Empty when no older file was written, since ReadFile gives an empty string for a missing
        // file.
        const std::string old = ReadFile(pdf);
        dialogs_->messages.clear();
        dialogs_->AnswerPrint(QString::fromStdString(pdf.string()));
        form_->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), form_->windowHandle());
        Memo()->setFocus();
        {
            // The fault and the limit last only for the Ctrl+P; both end at the closing brace
            // before any check runs.
            const testing::DiskFaultScope armed(fault == kDiskFull ? DiskFault::DiskFull
                                                : fault == kFolderNotWritable
                                                    ? DiskFault::FolderNotWritable
                                                    : DiskFault::None,
                                                pdf.parent_path());
            std::optional<testing::FileSizeLimit> limit;
            if (fault < 0) limit.emplace(64);
            Key(Qt::Key_P, Qt::ControlModifier);
        }
        // Exactly one message: the failure is reported once and nothing else is shown.
        QCOMPARE(dialogs_->messages.size(), std::size_t(1));
        const auto& shown = dialogs_->messages.front();
        QCOMPARE(shown.type, MessageType::Error);
        QVERIFY2(shown.text.contains(U("лист.pdf")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
        QVERIFY(!form_->findChild<QLabel*>("Panel4")->text().contains(U("Напечатано")));
        // Checked by existence, bytes and a count of the folder's entries: the older file alone
        // stays, and no empty, partial or temporary file is left.
        QCOMPARE(fs::exists(pdf), oldFile);
        QCOMPARE(ReadFile(pdf), old);
        QCOMPARE(std::distance(fs::directory_iterator(pdf.parent_path()), {}),
                 std::ptrdiff_t(oldFile ? 1 : 0));
    }
};

}  // namespace velaris

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is set, so the windows work without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // An Application rather than QTEST_MAIN's plain application, because App() casts
    // QCoreApplication::instance() to Application.
    velaris::Application app(argc, argv);
    velaris::WindowFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_faults_test.moc"
