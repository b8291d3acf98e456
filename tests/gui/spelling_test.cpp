// Spelling on the page, in the real window with Debian's Russian dictionary: the underline of an
// ended word, the context menu's corrections and its two lists, the option, and the dictionary
// missing or damaged.
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/window_links.h"
#include "dialogs/t_form_params.h"
#include "editor/text_area.h"
#include "platform/program_options.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

// Inherits the window fixture privately, so its helpers (Memo, Type, Text, Dir, form_, dialogs_
// and the rest) are used as members; each private slot below runs between init and cleanup.
class SpellingTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // Loading the dictionary takes a while under the sanitizers.
    static constexpr int kWait = 30000;

    // Reads the whole file as raw bytes, so the checks below see the exact line ends and byte
    // values; if the file cannot be opened, nothing is inserted and the result is an empty string.
    std::string FileBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The words of the first paragraph the text area underlines now.
    QStringList Underlined() {
        // UnderlinedIn gets the block and whether the caret stands in it, and returns (start,
        // length) pairs cut out of the block's text; e.g. (4, 6) in "Мир малоко" gives "малоко".
        auto* area = static_cast<TextArea*>(Memo());
        const QTextBlock block = Memo()->document()->firstBlock();
        QStringList words;
        for (const auto& [start, length] : area->UnderlinedIn(block, block == Memo()->textCursor().block())) {
            words << block.text().mid(start, length);
        }
        return words;
    }
    // Every test that expects underlines must pass through this wait, because the checks after it
    // assume a loaded dictionary; Ready is polled up to kWait.
    void Start(bool modeOn = true) {
        PrepareDictionary(modeOn, "мир\r\nксерокопия\r\n");
        StartWindow();
        QTRY_VERIFY_WITH_TIMEOUT(form_->Spelling().Ready(), kWait);
    }
    // A right click on the `index`-th character of the first paragraph; `choose` gets the menu.
    void RightClick(int index, const std::function<void(QMenu*)>& choose) {
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(index);
        // The point is the character's cursor rectangle centre moved 2 px right, so the click
        // lands inside the character at index rather than on the boundary before it.
        const QPoint at = Memo()->cursorRect(cursor).center() + QPoint(2, 0);
        bool shown = false;
        // The menu is looked for from a zero timer, which fires once events are processed after
        // the click; closing the menu there lets the test go on.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            shown = true;
            choose(menu);
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Memo()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Memo()->viewport(), &event);
        // Fails if the timer never found an active popup and so never ran choose.
        QVERIFY(shown);
    }
    // The waves painted now lie under the `length` characters from `start`, and nowhere else.
    void WavesOnlyUnder(int start, int length) {
        // Counts strong red pixels (red above 150, green and blue below 100) in a grab of the
        // viewport: those in the word's box, widened by 1 px on each side and 4 px below the line
        // for the wave, count as under, all others as elsewhere; more than 5 under and none
        // elsewhere pass.
        QTextCursor from(Memo()->document());
        from.setPosition(start);
        QTextCursor to = from;
        to.setPosition(start + length);
        const QRect first = Memo()->cursorRect(from), last = Memo()->cursorRect(to);
        // The box is built from the first and last caret rectangles, so it only holds for a word
        // on one line.
        QCOMPARE(first.top(), last.top());  // the word is on one line
        const QImage shot = Memo()->viewport()->grab().toImage();
        int under = 0, elsewhere = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() <= 150 || c.green() >= 100 || c.blue() >= 100) continue;
                const bool inWord = x >= first.left() - 1 && x <= last.right() + 1 &&
                                    y >= first.top() && y <= first.bottom() + 4;
                ++(inWord ? under : elsewhere);
            }
        }
        QVERIFY2(under > 5 && elsewhere == 0, qPrintable(QString("%1 %2").arg(under).arg(elsewhere)));
    }
    static QAction* Item(QMenu* menu, const char* name) { return menu->findChild<QAction*>(name); }
    // Afterwards the text is "Мир малоко превет " with the caret after the space; the tests click
    // index 6, inside малоко, and index 12, inside превет.
    void TypeTypos() {
        Type("Мир малоко превет");
        // The word being typed waits for its end; the one before it does not.
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("малоко")}, kWait);
        Type(" ");
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), (QStringList{U("малоко"), U("превет")}), kWait);
    }

  private slots:
    // Each test starts on a fresh fixture, so words added, skipped or saved in one test do not
    // reach the next.
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void typoUnderlinedOnceItsWordHasEnded() {
        Start();
        QVERIFY(form_->findChild<QAction*>("NSpelling")->isChecked());
        TypeTypos();
        // Painted in red under the words, nowhere else.
        const QImage shot = Memo()->viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
            }
        }
        // A loose count over the whole viewport: it only shows that waves were painted; placement
        // is checked in wavesFollowTheirWord.
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        // A word of the active list only, and words with digits or addresses, stay plain.
        Memo()->setPlainText(U("Ксерокопия мир2 ывап@почта.рф превет"));
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("превет")}, kWait);
    }

    // A paragraph's waves are measured once and kept: they must follow an edit of the paragraph
    // made away from the caret, a new font and a new width that wraps it otherwise.
    void wavesFollowTheirWord() {
        Start();
        // Moving the caret to the end puts it in the second paragraph, so the first is checked as
        // a paragraph without the caret.
        Memo()->setPlainText(U("превет мир\nмир"));
        Memo()->moveCursor(QTextCursor::End);
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("превет")}, kWait);
        WavesOnlyUnder(0, 6);
        // A fresh cursor inserts at the start without moving the caret, so превет shifts from 0 to
        // 4 while its paragraph is not the caret's.
        QTextCursor(Memo()->document()).insertText(U("мир "));
        QCOMPARE(Underlined(), QStringList{U("превет")});
        WavesOnlyUnder(4, 6);
        QFont larger = Memo()->font();
        larger.setPointSize(larger.pointSize() * 2);
        Memo()->setFont(larger);
        WavesOnlyUnder(4, 6);
        // Twelve more "мир " of 4 characters each shift the word by 48, from 4 to 52.
        QTextCursor(Memo()->document()).insertText(U("мир ").repeated(12));
        WavesOnlyUnder(52, 6);
        const QTextLayout* layout = Memo()->document()->firstBlock().layout();
        const int lines = layout->lineCount();
        // Halving the width wraps the long first paragraph onto more lines; QTRY waits for the new
        // layout before the waves are checked again.
        form_->resize(form_->width() / 2, form_->height());
        QTRY_VERIFY(layout->lineCount() > lines);
        WavesOnlyUnder(52, 6);
    }

    void suggestionTakenIsOneUndoStep() {
        Start();
        TypeTypos();
        // Index 6 falls inside "малоко".
        RightClick(6, [](QMenu* menu) {
            // The corrections come first, the text area's own items after the two lists.
            QCOMPARE(menu->actions().first()->objectName(), QString("NSuggestion"));
            QVERIFY(Item(menu, "NAddToDictionary") && Item(menu, "NSkipEverywhere"));
            QVERIFY(menu->findChild<QAction*>("edit-copy"));
            for (QAction* a : menu->actions()) {
                if (a->objectName() == "NSuggestion" && a->text() == U("молоко")) {
                    a->trigger();
                    return;
                }
            }
            QFAIL("молоко is not offered");
        });
        QCOMPARE(Text(), U("Мир молоко превет "));
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("превет")}, kWait);
        // One call of N8Click brings the typo back, so the replacement was a single undo step.
        form_->N8Click();
        QCOMPARE(Text(), U("Мир малоко превет "));
    }

    void addedWordReachesTheWordFile() {
        Start();
        TypeTypos();
        // Index 12 falls inside "превет".
        RightClick(12, [](QMenu* menu) { Item(menu, "NAddToDictionary")->trigger(); });
        // The expected bytes hold the words in alphabetical order with CRLF ends, so ксерокопия,
        // listed second at the start, now comes first.
        QCOMPARE(QString::fromStdString(FileBytes(Dir() / "словари" / "Общий.txt")),
                 QString::fromStdString(Cp("ксерокопия\r\nмир\r\nпревет\r\n")));
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("малоко")}, kWait);
    }

    void skippedWordStaysSkippedAfterARestart() {
        Start();
        TypeTypos();
        RightClick(6, [](QMenu* menu) { Item(menu, "NSkipEverywhere")->trigger(); });
        // The skip list is a file of its own in the program folder and holds only the skipped
        // word.
        QCOMPARE(FileBytes(Dir() / kAcceptedWordsFileUtf8), Cp("малоко\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("превет")}, kWait);
        // A new window on the same program folder.
        form_.reset();
        StartWindow();
        QTRY_VERIFY_WITH_TIMEOUT(form_->Spelling().Ready(), kWait);
        Memo()->setPlainText(U("Малоко и превет"));
        QTRY_COMPARE_WITH_TIMEOUT(Underlined(), QStringList{U("превет")}, kWait);
    }

    void optionOffUnderlinesNothingAndIsKept() {
        Start();
        TypeTypos();
        QAction* option = form_->findChild<QAction*>("NSpelling");
        // The underlines go at once, with no wait, and the option is already written to the
        // program options in Dir() before the window closes.
        option->trigger();
        QVERIFY(!option->isChecked());
        QCOMPARE(Underlined(), QStringList{});
        QVERIFY(!ReadProgramOptions(Dir()).spelling);
        form_.reset();
        StartWindow();
        // No Ready wait is needed here: with the option off nothing is underlined.
        QVERIFY(!form_->findChild<QAction*>("NSpelling")->isChecked());
        Memo()->setPlainText(U("превет"));
        QCOMPARE(Underlined(), QStringList{});
    }

    void missingDictionaryGreysTheOption() {
        // The folder is never created, so no dictionary files are found there.
        spellingFolder_ = Dir() / "нет";
        PrepareDictionary(true, "мир\r\n");
        StartWindow();
        QAction* option = form_->findChild<QAction*>("NSpelling");
        QVERIFY(!option->isEnabled());
        QCOMPARE(option->toolTip(), U("Установите пакет hunspell-ru"));
        // The settings dialog is built on the same folder and window, and shows the option greyed
        // with the same hint.
        TFormParams params(Dir(), *dialogs_, *desktop_, SettingsWindowOf(*form_), nullptr);
        auto* box = params.findChild<QCheckBox*>("ChSpelling");
        QVERIFY(box && !box->isEnabled());
        QCOMPARE(box->toolTip(), U("Установите пакет hunspell-ru"));
        Type("превет ");
        QCOMPARE(Underlined(), QStringList{});
        // A missing dictionary is told only through the greyed option and its hint, never in a
        // message.
        QVERIFY(dialogs_->messages.empty());
    }

    void damagedDictionaryIsSaidOnceAndTheEditorGoesOn() {
        spellingFolder_ = Dir() / "испорчен";
        std::filesystem::create_directories(spellingFolder_);
        // Both files are written into a new folder, so that loading them from it is expected to
        // fail.
        std::ofstream(spellingFolder_ / "ru_RU.aff") << "SET UTF-8\n";
        std::ofstream(spellingFolder_ / "ru_RU.dic") << "\x01\x02\n";
        // Start waits for Ready, so Ready must still come true after the failed load.
        Start();
        Type("Мир превет ");
        QTRY_COMPARE_WITH_TIMEOUT(int(dialogs_->messages.size()), 1, kWait);
        QVERIFY2(dialogs_->messages[0].text.contains("ru_RU.dic"),
                 qPrintable(dialogs_->messages[0].text));
        // Typing goes on after the message, and no second message follows.
        Type("мир ");
        QCOMPARE(Text(), U("Мир превет мир "));
        QCOMPARE(Underlined(), QStringList{});
        QCOMPARE(int(dialogs_->messages.size()), 1);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(SpellingTest)
#include "spelling_test.moc"
