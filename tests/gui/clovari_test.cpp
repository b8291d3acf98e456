// The dictionary editor beside the real main window, joined as the start-up joins them: opening
// dictionaries, the word view's paging, Add / Replace / Delete / Save with their counts, the
// buttons' states, OK and Cancel, unsaved words, new dictionaries from text files, removal.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/window_links.h"
#include "core/text/errors.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

Q_DECLARE_METATYPE(velaris::MessageResult)

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Word `i` of a sorted list: "с" and three letters а..я (ё left out), in code page 1251.
std::string NumberedWord(std::size_t i) {
    std::string word = "\xF1";
    for (const std::size_t d : {i / 1024 % 32, i / 32 % 32, i % 32}) {
        word += static_cast<char>(0xE0 + d);
    }
    return word;
}

// The first `count` of them, one a line, in UTF-8 as PrepareDictionary takes words.
std::string NumberedWords(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += NumberedWord(i) + "\r\n";
    return Cp1251ToUtf8(text);
}

}  // namespace

class ClovariTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QPointer<TForm_Clovari> editor_;

    // The window with the two dictionaries of PrepareDictionary ("Общий" holding `words`, the
    // default, and "Второй"), joined to its dialogs, then the editor opened.
    void Open(bool modeOn = false, const std::string& words = "кот\r\n") {
        PrepareDictionary(modeOn, words);
        StartWindow();
        JoinDialogs(*form_, Dir(), *dialogs_, *desktop_);
        dialogs_->messages.clear();
        OpenEditor();
    }
    void OpenEditor() {
        form_->N17Click();
        editor_ = form_->findChild<TForm_Clovari*>("Form_Clovari");
        QVERIFY(editor_);
        editor_->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), editor_->windowHandle());
    }

    template <typename T>
    T* Control(const char* name) {
        return editor_->findChild<T*>(name);
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    bool Enabled(const char* name) { return Control<QWidget>(name)->isEnabled(); }
    QListWidget* Dictionaries() { return Control<QListWidget>("CheckListBox1"); }
    QListView* View() { return Control<QListView>("sListBox1"); }
    QLineEdit* Edit() { return Control<QLineEdit>("sEdit1"); }
    QString Status() { return Control<QLabel>("Panel1")->text(); }
    QString WindowPanel(int i) {
        return form_->findChild<QLabel*>(QString("Panel%1").arg(i))->text();
    }
    int Rows() { return View()->model()->rowCount(); }
    QString LastMessage() {
        return dialogs_->messages.empty() ? QString() : dialogs_->messages.back().text;
    }
    QString Caption() { return Control<QWidget>("sGBInfoEdit")->property("title").toString(); }
    QProgressBar* Bar() { return Control<QProgressBar>("sProgressBar1"); }
    // Empty, and not Qt's busy animation (which an empty range shows).
    bool BarIdle() {
        return Bar()->maximum() > Bar()->minimum() && Bar()->value() <= Bar()->minimum();
    }
    QString Row(int row) { return View()->model()->index(row, 0).data().toString(); }
    std::string WordFile(const char* name) {
        return ReadFile(Dir() / "словари" / (std::string(name) + ".txt"));
    }

    void ClickDictionary(int row) {
        QListWidget* list = Dictionaries();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void ClickWord(int row) {
        const QModelIndex index = View()->model()->index(row, 0);
        View()->scrollTo(index);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                          View()->visualRect(index).center());
    }
    // Keys go to `control` of the editor, as when the user works in it.
    void Focus(QWidget* control) {
        editor_->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), editor_->windowHandle());
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
    }
    void FocusText() {
        form_->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), form_->windowHandle());
        Memo()->setFocus();
    }
    // The text as typed into sEdit1, key by key.
    void TypeWord(const char* utf8) {
        Focus(Edit());
        Edit()->clear();
        Type(utf8);
    }

    // Every row shows the word at the same position of the editor's list.
    void VerifyViewMatchesList() {
        const auto& list = editor_->EditWordList();
        QVERIFY(list.has_value());
        for (int row = 0; row < Rows(); ++row) {
            QCOMPARE(Row(row), Q((*list)[static_cast<std::size_t>(row)]));
        }
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() {
        delete editor_;
        TearDownWindowFixture();
    }

    void opensFromTheCatalogueWithItsTicks() {
        Open();
        FocusText();
        Key(Qt::Key_F6);  // a second opening shows the same editor
        QCOMPARE(form_->findChildren<TForm_Clovari*>().size(), qsizetype(1));
        QCOMPARE(editor_->windowTitle(), U("Редактор словарей"));
        QVERIFY(editor_->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Dictionaries()->count(), 2);
        QCOMPARE(Dictionaries()->item(0)->text(), U("Общий"));
        QCOMPARE(Dictionaries()->item(0)->checkState(), Qt::Checked);  // its flag is "1"
        QCOMPARE(Dictionaries()->item(1)->checkState(), Qt::Unchecked);
        for (const char* name :
             {"BDelClovar", "sEdit1", "ButtonAdd", "ButtonInsert", "ButtonSave"}) {
            QVERIFY2(!Enabled(name), name);
        }
        QVERIFY(Enabled("BAddClovar"));

        ClickDictionary(1);
        QCOMPARE(Control<QWidget>("sGBInfoEdit")->property("title").toString(),
                 U("Редактирование словаря Второй"));
        QCOMPARE(Status(), U("Сейчас в словаре: 1"));
        QCOMPARE(Row(0), U("яблоко"));
        QVERIFY(Enabled("BDelClovar") && Enabled("sEdit1"));
        // A key released in the list opens its row, and says so without the colon.
        Focus(Dictionaries());
        Key(Qt::Key_Up);
        QCOMPARE(Status(), U("Сейчас в словаре 1"));
        QCOMPARE(Row(0), U("кот"));

        Key(Qt::Key_F1);
        QCOMPARE(desktop_->topics.last(), QString("3"));
    }

    void pagingShowsTenThousandAndOneRowsThenTwentyOneAtATime_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<QList<int>>("rowsAfterEachPage");
        QTest::newRow("10001 words, shown whole") << 10001 << QList<int>{10001, 10001};
        QTest::newRow("10050 words") << 10050 << QList<int>{10001, 10022, 10043, 10050, 10050};
        QTest::newRow("3 words") << 3 << QList<int>{3, 3};
    }
    void pagingShowsTenThousandAndOneRowsThenTwentyOneAtATime() {
        QFETCH(int, words);
        QFETCH(QList<int>, rowsAfterEachPage);
        Open(false, NumberedWords(static_cast<std::size_t>(words)));
        ClickDictionary(0);
        QCOMPARE(Status(), U("Сейчас в словаре: ") + QString::number(words));
        QCOMPARE(Rows(), rowsAfterEachPage.first());
        for (int i = 1; i < rowsAfterEachPage.size(); ++i) {
            ClickWord(Rows() - 2);  // the second-to-last row
            QCOMPARE(Rows(), rowsAfterEachPage[i]);
        }
        QCOMPARE(Row(Rows() - 1), Q(NumberedWord(static_cast<std::size_t>(Rows() - 1))));
    }

    // The bar shows the work of opening or saving a dictionary from 0 to 100 % and is empty when
    // idle, whatever the size: never the busy animation of an empty range, never 1 % at the end.
    void progressBarShowsTheWorkThenEmpties_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("save");
        QTest::newRow("empty dictionary") << 0 << false;
        QTest::newRow("3 words") << 3 << false;
        QTest::newRow("10050 words") << 10050 << false;
        QTest::newRow("10050 words saved") << 10050 << true;
    }
    void progressBarShowsTheWorkThenEmpties() {
        QFETCH(int, words);
        QFETCH(bool, save);
        Open(false, NumberedWords(static_cast<std::size_t>(words)));
        QVERIFY(BarIdle());
        if (save) {
            ClickDictionary(0);
            TypeWord("кот");
            Click("ButtonAdd");
        }
        QList<int> percents;  // each value the bar showed, in per cent of its range
        connect(Bar(), &QProgressBar::valueChanged, this, [&](int value) {
            QVERIFY(Bar()->maximum() > Bar()->minimum());
            percents << (value - Bar()->minimum()) * 100 / (Bar()->maximum() - Bar()->minimum());
        });
        if (save) {
            Click("ButtonSave");
        } else {
            ClickDictionary(0);
        }
        QVERIFY2(percents.contains(100), qPrintable(QString::number(percents.size())));
        const QList<int> work = percents.mid(0, percents.lastIndexOf(100) + 1);
        QVERIFY(std::is_sorted(work.begin(), work.end()));
        QVERIFY(BarIdle());
    }

    void downArrowPagesAtTheSecondToLastRow() {
        Open(false, NumberedWords(10030));
        ClickDictionary(0);
        ClickWord(9998);
        Focus(View());
        Key(Qt::Key_Down);
        QCOMPARE(View()->currentIndex().row(), 9999);
        QCOMPARE(Rows(), 10022);
        QCOMPARE(Edit()->text(), Q(NumberedWord(9999)));
        Key(Qt::Key_Up);  // other keys take the word but never page
        QCOMPARE(Rows(), 10022);
        QCOMPARE(Edit()->text(), Q(NumberedWord(9998)));
    }

    // A word file that is not sorted is shown in the list's own order; Add and Replace put words
    // at their sorted rows, so a row always is the word's position and the file stays right.
    void addReplaceAndDeleteKeepTheViewAndTheListInStep() {
        Open(false, "яблоко\r\nкотёл\r\nарбуз\r\n");
        ClickDictionary(0);
        QCOMPARE(Rows(), 3);
        VerifyViewMatchesList();
        QCOMPARE(Row(0), U("арбуз"));

        TypeWord("кот");  // "котёл" begins with it, yet it is another word
        Click("ButtonAdd");
        QCOMPARE(Status(), U("Сейчас в словаре: (4/1)"));
        QVERIFY(Enabled("ButtonSave"));
        QCOMPARE(View()->currentIndex().row(), 1);  // the new word is shown
        VerifyViewMatchesList();

        TypeWord(" Кот ");  // already there but for the case: its row is shown, nothing added
        Click("ButtonAdd");
        QCOMPARE(Status(), U("Сейчас в словаре: (4/1)"));
        QCOMPARE(View()->currentIndex().row(), 1);

        TypeWord("дом");
        Click("ButtonAdd");
        QCOMPARE(Status(), U("Сейчас в словаре: (5/2)"));

        ClickWord(4);  // "яблоко", replaced by a word that sorts elsewhere
        QCOMPARE(Edit()->text(), U("яблоко"));
        TypeWord("банан");
        QVERIFY(Enabled("ButtonInsert"));
        Click("ButtonInsert");
        QCOMPARE(Status(), U("Сейчас в словаре: (5/3)"));
        QCOMPARE(Row(1), U("банан"));
        VerifyViewMatchesList();

        ClickWord(2);  // "дом" with the Delete key
        Focus(View());
        Key(Qt::Key_Delete);
        QCOMPARE(Status(), U("Сейчас в словаре: (4/4)"));
        ClickWord(3);  // "котёл" with the button
        Click("ButtonDelete");
        QCOMPARE(Status(), U("Сейчас в словаре: (3/5)"));
        VerifyViewMatchesList();

        Click("ButtonSave");
        QCOMPARE(Status(), U("Сейчас в словаре: (3)"));
        QVERIFY(!Enabled("ButtonSave"));
        QCOMPARE(WordFile("Общий"), Cp("арбуз\r\nбанан\r\nкот\r\n"));
        QCOMPARE(editor_->UnsavedEditCount(), 0);
    }

    void buttonsFollowTheTextAndTheSelectedRow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rowSelected");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("replace");
        QTest::newRow("one letter between blanks") << " к\t" << true << false << false;
        QTest::newRow("two letters between blanks") << "  кт " << false << true << false;
        QTest::newRow("two letters, a row selected") << "кт" << true << true << true;
        QTest::newRow("empty") << "" << true << false << false;
    }
    void buttonsFollowTheTextAndTheSelectedRow() {
        QFETCH(QString, text);
        QFETCH(bool, rowSelected);
        QFETCH(bool, add);
        QFETCH(bool, replace);
        Open(false, "арбуз\r\nкот\r\n");
        ClickDictionary(0);
        if (rowSelected) ClickWord(0);
        Edit()->setText(text);
        QCOMPARE(Enabled("ButtonAdd"), add);
        QCOMPARE(Enabled("ButtonInsert"), replace);
        QVERIFY(!Enabled("ButtonSave"));
        if (!replace) return;
        View()->clearSelection();  // Replace pressed with no row selected turns itself off
        editor_->ButtonInsertClick();
        QVERIFY(!Enabled("ButtonInsert"));
        QCOMPARE(editor_->UnsavedEditCount(), 0);
    }

    // "Удалить слово" only with a word selected, whatever refilled the view.
    void deleteWordOnlyWithAWordSelected() {
        Open(false, "арбуз\r\nкот\r\n");
        QVERIFY(!Enabled("ButtonDelete"));
        ClickDictionary(0);
        QVERIFY(!Enabled("ButtonDelete"));
        ClickWord(0);
        QVERIFY(Enabled("ButtonDelete"));
        ClickDictionary(1);  // another dictionary's words, none selected
        QVERIFY(!Enabled("ButtonDelete"));
        ClickWord(0);
        Click("ButtonDelete");  // its only word: nothing is left to select
        QCOMPARE(Rows(), 0);
        QVERIFY(!Enabled("ButtonDelete"));
        QVERIFY(!Enabled("ButtonInsert"));
    }

    // After "Удалить" no row is selected and nothing of the removed dictionary is shown; its
    // unsaved words are asked about first.
    void removedDictionaryLeavesThePane() {
        Open();
        ClickDictionary(0);
        TypeWord("лев");
        Click("ButtonAdd");
        dialogs_->AnswerMessage(MessageResult::Cancel);
        Click("BDelClovar");
        QCOMPARE(LastMessage(), U("Сохранить изменения в словаре?"));
        QCOMPARE(Dictionaries()->count(), 2);
        QCOMPARE(Rows(), 2);

        dialogs_->AnswerMessage(MessageResult::No);
        Click("BDelClovar");
        QCOMPARE(Dictionaries()->count(), 1);
        QVERIFY(Dictionaries()->selectedItems().isEmpty());
        QVERIFY(!editor_->EditWordList());
        QCOMPARE(Rows(), 0);
        QCOMPARE(Caption(), U("Работа со словарём"));
        QCOMPARE(Status(), QString());
        for (const char* name : {"BDelClovar", "sEdit1", "ButtonAdd", "ButtonSave"}) {
            QVERIFY2(!Enabled(name), name);
        }
        QCOMPARE(WordFile("Общий"), Cp("кот\r\n"));
    }

    // A dictionary that cannot be opened (a NUL byte in its file, or no file) is not shown as
    // being edited: its row keeps the selection (so it can be removed), the pane is empty.
    void dictionaryThatCannotBeOpenedIsNotEdited_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("NUL byte") << false;
        QTest::newRow("no file") << true;
    }
    void dictionaryThatCannotBeOpenedIsNotEdited() {
        QFETCH(bool, missing);
        Open();
        if (missing) {
            std::filesystem::remove(Dir() / "словари" / "Второй.txt");
        } else {
            WriteBytes(Path("словари/Второй.txt"), Cp("ёж\r\n") + std::string(1, '\0') + "x");
        }
        ClickDictionary(0);
        if (missing) {
            Dictionaries()->setCurrentRow(1);
            QVERIFY_THROWS_EXCEPTION(FileError, editor_->CheckListBox1Click());
        } else {
            ClickDictionary(1);
            QVERIFY(LastMessage().contains(U("нулевой байт")));
        }
        QCOMPARE(Caption(), U("Словарь «Второй» не открыт"));
        QCOMPARE(Rows(), 0);
        QCOMPARE(Status(), QString());
        QVERIFY(!Enabled("sEdit1") && !Enabled("ButtonAdd"));
        QVERIFY(Enabled("BDelClovar"));
        Click("BDelClovar");
        QCOMPARE(Dictionaries()->count(), 1);
    }

    // The pane follows the selected row however it was selected, a drag from row to row too.
    void paneFollowsARowSelectedByDragging() {
        Open();
        ClickDictionary(0);
        QListWidget* list = Dictionaries();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                            list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(Caption(), U("Редактирование словаря Второй"));
        QCOMPARE(Row(0), U("яблоко"));
    }

    // Long neighbouring words are readable whole, and every button's text fits at the window's
    // font.
    void wordsAndButtonsAreShownWhole() {
        Open(false, "автодополнение\r\nавтодополнения\r\nчеловеконенавистничество\r\n");
        ClickDictionary(0);
        const int margins = 2 * (View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int row = 0; row < Rows(); ++row) {
            QVERIFY2(View()->viewport()->width() >=
                         View()->fontMetrics().horizontalAdvance(Row(row)) + margins,
                     qPrintable(Row(row)));
        }
        for (QPushButton* button : editor_->findChildren<QPushButton*>()) {
            QCOMPARE(QFontInfo(button->font()).pixelSize(), QFontInfo(editor_->font()).pixelSize());
            QVERIFY2(button->width() >= button->sizeHint().width() &&
                         button->height() >= button->sizeHint().height(),
                     qPrintable(button->text()));
        }
    }

    // Every control a user can reach is named for a screen reader.
    void everyControlHasAnAccessibleName() {
        Open();
        for (QWidget* control : editor_->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy()) continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName() + " " + control->metaObject()->className()));
        }
    }

    void okMakesTheUpperTickedDictionaryTheDefault_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("chosen");
        QTest::newRow("two ticked: the upper") << QList<int>{0, 1} << 0;
        QTest::newRow("the second alone") << QList<int>{1} << 1;
    }
    void okMakesTheUpperTickedDictionaryTheDefault() {
        QFETCH(QList<int>, ticked);
        QFETCH(int, chosen);
        Open(false, "кот\r\nпёс\r\n");
        for (int row = 0; row < 2; ++row) {
            Dictionaries()->item(row)->setCheckState(ticked.contains(row) ? Qt::Checked
                                                                          : Qt::Unchecked);
        }
        Click("BOK");
        QTRY_VERIFY(editor_.isNull());  // closed and gone
        const std::string flags = chosen == 0 ? "1|\r\n1|Второй|словари\\Второй.txt|0|\r\n"
                                              : "0|\r\n1|Второй|словари\\Второй.txt|1|\r\n";
        QCOMPARE(ReadFile(Dir() / "словари" / "config.ini"),
                 Cp("0|Общий|словари\\Общий.txt|" + flags));
        const SharedState& s = form_->State();
        QCOMPARE(s.ActiveDictionaryId, chosen);
        QVERIFY(s.DictionaryModeOn);
        QCOMPARE(s.WordList->size(), std::size_t(chosen == 0 ? 2 : 1));
        QCOMPARE(WindowPanel(0), U("Режим словаря включен"));
        QCOMPARE(WindowPanel(1), chosen == 0 ? U("Словарь: Общий(2)") : U("Словарь: Второй(1)"));
        QVERIFY(form_->findChild<QAction*>(QString("n%1").arg(chosen))->isChecked());
        QVERIFY(!form_->findChild<QAction*>(QString("n%1").arg(1 - chosen))->isChecked());
    }

    void okWithoutATickAsksAboutTheDefault_data() {
        QTest::addColumn<MessageResult>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK: written without a default") << MessageResult::Ok << true;
        QTest::newRow("Cancel: not written") << MessageResult::Cancel << false;
    }
    void okWithoutATickAsksAboutTheDefault() {
        QFETCH(MessageResult, answer);
        QFETCH(bool, written);
        Open(true);
        const std::string before = ReadFile(Dir() / "словари" / "config.ini");
        Dictionaries()->item(0)->setCheckState(Qt::Unchecked);
        dialogs_->AnswerMessage(answer);
        Click("BOK");
        QCOMPARE(dialogs_->messages.back().text,
                 U("Выбрать словарь для загрузки по умолчанию? Отметьте нужный словарь галочкой"));
        QTRY_VERIFY(editor_.isNull());
        QCOMPARE(ReadFile(Dir() / "словари" / "config.ini"),
                 written
                     ? Cp("0|Общий|словари\\Общий.txt|0|\r\n1|Второй|словари\\Второй.txt|0|\r\n")
                     : before);
        QVERIFY(!form_->State().DictionaryModeOn);
        QCOMPARE(form_->State().ActiveDictionaryId, -1);
        QCOMPARE(WindowPanel(0), U("Режим словаря выключен"));
        QCOMPARE(WindowPanel(1), U("Нажмите F8 для загрузки словаря "));
        QVERIFY(!form_->findChild<QAction*>("n0")->isChecked());
    }

    // Another copy of the program saved the same dictionary meanwhile: Save keeps its words
    // (and leaves out the one it removed), makes this editor's own changes, and the view shows
    // the merged list even when it has as many words as before.
    void saveMergesWithWhatAnotherCopySaved() {
        Open(false, "арбуз\r\nкот\r\nсом\r\n");
        ClickDictionary(0);
        ClickWord(2);  // "сом"
        Click("ButtonDelete");
        TypeWord("дом");
        Click("ButtonAdd");
        WriteBytes(Path("словари/Общий.txt"), Cp("банан\r\nкот\r\nсом\r\n"));
        Click("ButtonSave");
        QCOMPARE(WordFile("Общий"), Cp("банан\r\nдом\r\nкот\r\n"));
        QCOMPARE(Rows(), 3);
        VerifyViewMatchesList();
        QCOMPARE(Row(0), U("банан"));
        QCOMPARE(Status(), U("Сейчас в словаре: (3)"));
    }

    // OK finds the ticked dictionary in the catalogue as merged with another copy's, which
    // removed the entry in front of it: the same dictionary opens, not the one now at its row.
    void okOpensTheTickedDictionaryOfTheMergedCatalogue() {
        Open(false);
        WriteBytes(Path("словари/config.ini"),
                   Cp("0|Второй|словари\\Второй.txt|0|\r\n1|Третий|словари\\Третий.txt|1|\r\n"));
        WriteBytes(Path("словари/Третий.txt"), Cp("ёж\r\nуж\r\n"));
        Dictionaries()->item(0)->setCheckState(Qt::Unchecked);
        Dictionaries()->item(1)->setCheckState(Qt::Checked);
        Click("BOK");
        QTRY_VERIFY(editor_.isNull());
        QCOMPARE(ReadFile(Dir() / "словари" / "config.ini"),
                 Cp("0|Второй|словари\\Второй.txt|1|\r\n1|Третий|словари\\Третий.txt|0|\r\n"));
        QCOMPARE(form_->State().ActiveDictionaryId, 0);
        QCOMPARE(WindowPanel(1), U("Словарь: Второй(1)"));
        QVERIFY(form_->findChild<QAction*>("n0")->isChecked());
        QCOMPARE(form_->findChild<QMenu*>("N16")->actions().size(), qsizetype(2));
    }

    // Words added with the add-word key are saved before OK lets the window's list go.
    void okSavesTheWordsAddedWithTheKey() {
        Open(true);
        editor_->hide();
        FocusText();
        Type("бегемот");
        Key(Qt::Key_F5);
        QCOMPARE(form_->State().UnsavedWordCount, 1);
        Click("BOK");
        QCOMPARE(WordFile("Общий"), Cp("бегемот\r\nкот\r\n"));
        QCOMPARE(form_->State().WordList->size(), std::size_t(2));  // loaded again as the default
    }

    // Unsaved word edits are never dropped without a question: Cancel keeps the editor as it is.
    void unsavedWordsAreAskedAbout() {
        Open();
        ClickDictionary(0);
        TypeWord("лев");
        Click("ButtonAdd");

        dialogs_->AnswerMessage(MessageResult::Cancel);
        ClickDictionary(1);
        QCOMPARE(dialogs_->messages.back().text, U("Сохранить изменения в словаре?"));
        QCOMPARE(dialogs_->messages.back().buttons, MessageButtons::YesNoCancel);
        QCOMPARE(Dictionaries()->currentRow(), 0);
        QCOMPARE(editor_->EditWordList()->size(), std::size_t(2));

        dialogs_->AnswerMessage(MessageResult::No);
        ClickDictionary(1);
        QCOMPARE(Row(0), U("яблоко"));
        QVERIFY(!Enabled("ButtonSave"));
        QCOMPARE(WordFile("Общий"), Cp("кот\r\n"));

        TypeWord("груша");
        Click("ButtonAdd");
        dialogs_->AnswerMessage(MessageResult::Cancel);
        Click("BCanel");
        QVERIFY(editor_ && editor_->isVisible());
        dialogs_->AnswerMessage(MessageResult::Yes);
        Click("BCanel");
        QTRY_VERIFY(editor_.isNull());
        QCOMPARE(WordFile("Второй"), Cp("груша\r\nяблоко\r\n"));

        // Closing the program asks too, and Cancel keeps both windows.
        OpenEditor();
        ClickDictionary(0);
        TypeWord("лев");
        Click("ButtonAdd");
        dialogs_->AnswerMessage(MessageResult::Cancel);
        QVERIFY(!form_->close());
        QVERIFY(form_->isVisible() && editor_->isVisible());
        dialogs_->AnswerMessage(MessageResult::Yes);
        QVERIFY(form_->close());
        QCOMPARE(WordFile("Общий"), Cp("кот\r\nлев\r\n"));
        QVERIFY(dialogs_->AllAnswered());
    }

    // The words of the editor and those of the add-word key are counted apart, and a save by
    // either side keeps the other's.
    void editorAndAddWordKeyBothReachTheFile() {
        Open(true);
        editor_->hide();
        FocusText();
        Type("бегемот");
        Key(Qt::Key_F5);
        editor_->show();
        ClickDictionary(0);  // the key's word is saved first, so the editor has it
        QCOMPARE(Rows(), 2);
        QCOMPARE(form_->State().UnsavedWordCount, 0);

        FocusText();
        Type(" жираф");
        Key(Qt::Key_F5);
        QCOMPARE(form_->State().UnsavedWordCount, 1);
        TypeWord("лев");
        Click("ButtonAdd");
        QCOMPARE(Status(), U("Сейчас в словаре: (3/1)"));
        Click("ButtonSave");
        QCOMPARE(WordFile("Общий"), Cp("бегемот\r\nжираф\r\nкот\r\nлев\r\n"));
        QCOMPARE(Status(), U("Сейчас в словаре: (4)"));
        VerifyViewMatchesList();
        // The window's list is the saved one: its next save drops nothing.
        QCOMPARE(form_->State().UnsavedWordCount, 0);
        QCOMPARE(form_->State().WordList->size(), std::size_t(4));
    }

    void dictionariesAreAddedFromTextFiles_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<QByteArray>("wordFile");
        const QByteArray cp1251 = QByteArray::fromStdString(Cp("ёж\r\nуж\r\n"));
        QTest::newRow("UTF-8: converted, a word 1251 cannot hold left out")
            << QByteArray("ёж\nуж\n日本\nα\r\nконь\r\n") << U("№ 3")
            << U("Файл в кодировке UTF-8 переведён в кодировку словарей Windows-1251. Слов "
                 "добавлено: 3, пропущено (в них есть знаки, которых нет в Windows-1251): 2.")
            << QByteArray::fromStdString(Cp("ёж\r\nуж\r\nконь\r\n"));
        QTest::newRow("1251: copied as it is") << cp1251 << U("Звери") << QString() << cp1251;
        QTest::newRow("empty file") << QByteArray() << U("Пустой") << QString() << QByteArray();
        QTest::newRow("invalid name")
            << cp1251 << U("a/b") << U("Недопустимое имя словаря.") << QByteArray();
        QTest::newRow("file already in the catalogue")
            << cp1251 << U("Общий") << U("Извините, но такой файл уже добавлен.")
            << QByteArray::fromStdString(Cp("кот\r\n"));
    }
    void dictionariesAreAddedFromTextFiles() {
        QFETCH(QByteArray, source);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QByteArray, wordFile);
        Open();
        const QString sourcePath = Path("words.txt");
        WriteBytes(sourcePath, source.toStdString());
        dialogs_->AnswerOpenFile(sourcePath);
        dialogs_->AnswerInput(name);
        Click("BAddClovar");
        QCOMPARE(dialogs_->asked.at(0).detail, U("Cловари (*.txt)"));
        QCOMPARE(dialogs_->asked.at(1).caption, U("Добавление нового словаря"));
        QCOMPARE(dialogs_->asked.at(1).detail, U("Дайте имя словарю:"));
        QCOMPARE(dialogs_->asked.at(1).value, U("№ 3"));
        QCOMPARE(dialogs_->messages.empty() ? QString() : dialogs_->messages.back().text, message);
        const bool added = message.isEmpty() || message.startsWith(U("Файл"));
        QCOMPARE(Dictionaries()->count(), added ? 3 : 2);
        QCOMPARE(form_->findChild<QAction*>("n2") != nullptr, added);
        if (!wordFile.isEmpty() || added) {
            QCOMPARE(QByteArray::fromStdString(WordFile(name.toStdString().c_str())), wordFile);
        }
        if (!added) return;
        QCOMPARE(Dictionaries()->item(2)->checkState(), Qt::Unchecked);
        ClickDictionary(2);
        QCOMPARE(Status(), U("Сейчас в словаре: ") + QString::number(wordFile.count("\r\n")));
        if (message.isEmpty()) {  // a copy keeps its source's date
            QCOMPARE(
                std::filesystem::last_write_time(Dir() / "словари" / (name.toStdString() + ".txt")),
                std::filesystem::last_write_time(sourcePath.toStdString()));
        }
    }

    // Removing a dictionary keeps the active one named by its number; removing the active one
    // switches dictionary mode off. The word files stay on disk.
    void removingDictionariesKeepsTheActiveOneNamed() {
        Open(true);
        form_->Action1Execute(form_->findChild<QAction*>("n1"));
        QCOMPARE(form_->State().ActiveDictionaryId, 1);
        ClickDictionary(0);
        Click("BDelClovar");
        QCOMPARE(form_->State().ActiveDictionaryId, 0);
        QVERIFY(form_->State().DictionaryModeOn);
        QAction* item = form_->findChild<QAction*>("n0");
        QCOMPARE(item->text(), U("Второй"));
        QVERIFY(item->isChecked());
        QVERIFY(!form_->findChild<QAction*>("n1"));
        QVERIFY(!Enabled("BDelClovar"));  // no row is selected
        QCOMPARE(Rows(), 0);

        ClickDictionary(0);
        Click("BDelClovar");
        QCOMPARE(form_->State().ActiveDictionaryId, -1);
        QVERIFY(!form_->State().DictionaryModeOn);
        QCOMPARE(WindowPanel(0), U("Режим словаря выключен"));
        QCOMPARE(Dictionaries()->count(), 0);
        QVERIFY(std::filesystem::exists(Dir() / "словари" / "Второй.txt"));
        // With none left, OK asks and its OK writes an empty catalogue.
        dialogs_->AnswerMessage(MessageResult::Ok);
        Click("BOK");
        QCOMPARE(ReadFile(Dir() / "словари" / "config.ini"), std::string());
    }

    // A word file that cannot be read opens nothing, so nothing can be saved over it; a save
    // that fails keeps the words counted as unsaved, so closing still asks about them.
    void filesThatFailLoseNothing() {
        Open();
        std::filesystem::remove(Dir() / "словари" / "Второй.txt");
        Dictionaries()->setCurrentRow(1);
        QVERIFY_THROWS_EXCEPTION(FileError, editor_->CheckListBox1Click());
        QVERIFY(!editor_->EditWordList());
        QCOMPARE(Rows(), 0);

        ClickDictionary(0);
        TypeWord("лев");
        Click("ButtonAdd");
        std::filesystem::permissions(Dir() / "словари" / "Общий.txt",
                                     std::filesystem::perms::owner_read);
        QVERIFY_THROWS_EXCEPTION(FileError, editor_->ButtonSaveClick());
        QCOMPARE(editor_->UnsavedEditCount(), 1);
        QVERIFY(Enabled("ButtonSave"));
        QCOMPARE(WordFile("Общий"), Cp("кот\r\n"));
        dialogs_->AnswerMessage(MessageResult::No);
        Click("BCanel");
        QCOMPARE(dialogs_->messages.back().text, U("Сохранить изменения в словаре?"));
    }

    // A row whose dictionary cannot be opened shows its error once: the release of the key that
    // closed the message box (its press went to the box) does not open the row again.
    void keyThatClosedAMessageBoxDoesNotActHere() {
        Open();
        std::filesystem::remove(Dir() / "словари" / "Второй.txt");
        Focus(Dictionaries());
        Dictionaries()->setCurrentRow(1);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Dictionaries(), &release);  // pressed in the box, released here
        QVERIFY(dialogs_->messages.empty());
        QVERIFY(!editor_->EditWordList());
        // A key pressed and released in the list opens its row.
        Dictionaries()->setCurrentRow(0);
        Key(Qt::Key_Return);
        QCOMPARE(Status(), U("Сейчас в словаре 1"));
        QCOMPARE(Row(0), U("кот"));
    }

    // Typing a word's beginning shows the first word that has it, wherever it is in the list.
    void typingFindsTheWordInALargeList() {
        Open(false, NumberedWords(30000));
        ClickDictionary(0);
        TypeWord(Cp1251ToUtf8(NumberedWord(25000)).c_str());
        QVERIFY(Rows() > 25000);
        QCOMPARE(View()->indexAt(QPoint(2, 2)).row(), 25000);
        QVERIFY(!View()->selectionModel()->hasSelection());  // Replace still means the chosen row
        QVERIFY(Enabled("ButtonAdd") && !Enabled("ButtonInsert"));
    }
};

QTEST_MAIN(ClovariTest)
#include "clovari_test.moc"
