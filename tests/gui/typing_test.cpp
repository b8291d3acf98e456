// What a fast typist meets in dictionary mode: automatic edits near the right margin, keys that
// overlap, the flag of the word after an opening sign, characters outside the code page, and
// where the keys go when the popup hides.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "core/files/document_file.h"
#include "editor/completion_popup.h"
#include "editor/popup_rows.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

class TypingTest : public QObject, MainWindowFixture {
    Q_OBJECT

    CompletionPopup* List() { return form_->findChild<CompletionPopup*>("ListBox1"); }
    QString Panel(int i) { return form_->findChild<QLabel*>(QString("Panel%1").arg(i))->text(); }

    void Send(QEvent::Type type, const QString& c) {
        const int key = c == " " ? int(Qt::Key_Space) : c[0].toUpper().unicode();
        QKeyEvent event(type, key, Qt::NoModifier, c);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    // Words that fill the first line of the text area, then `extra` more letters, so that the
    // end of the text stands somewhere around the right margin.
    QString WordsUpToTheMargin(int extra) {
        QString text;
        Memo()->setPlainText(QString());
        for (;;) {
            const QString longer = text + U("слово ");
            Memo()->setPlainText(longer + U("слово"));
            if (Memo()->document()->firstBlock().layout()->lineCount() > 1) break;
            text = longer;
        }
        return text + U("сло") + QString(extra, QChar(0x0436));
    }

    void Start() { StartWindow(); }

    // Types a script: arrows, "⇱" Home, "⌫" BackSpace, "⌦" Delete, "⏎" Enter and "⑤" F5 (the
    // add-word key) are keys, every other character is typed.
    void Keys(const QString& script) {
        const std::pair<QChar, Qt::Key> keys[] = {
            {QChar(0x2190), Qt::Key_Left},      {QChar(0x2192), Qt::Key_Right},
            {QChar(0x2193), Qt::Key_Down},      {QChar(0x21F1), Qt::Key_Home},
            {QChar(0x232B), Qt::Key_Backspace}, {QChar(0x2326), Qt::Key_Delete},
            {QChar(0x23CE), Qt::Key_Return},    {QChar(0x2464), Qt::Key_F5},
        };
        for (const QChar ch : script) {
            const auto key = std::find_if(std::begin(keys), std::end(keys),
                                          [ch](const auto& k) { return k.first == ch; });
            if (key == std::end(keys)) {
                Type(QString(ch));
            } else if (key->second == Qt::Key_Delete || key->second == Qt::Key_Backspace) {
                // As the window system gives them: with the control character they stand for.
                const QString text(QChar(key->second == Qt::Key_Delete ? 0x7F : 0x08));
                QKeyEvent press(QEvent::KeyPress, key->second, Qt::NoModifier, text);
                QApplication::sendEvent(QApplication::focusWidget(), &press);
                QKeyEvent release(QEvent::KeyRelease, key->second, Qt::NoModifier, text);
                QApplication::sendEvent(QApplication::focusWidget(), &release);
            } else {
                Key(key->second);
            }
        }
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    // Whatever the wrapping, each automatic edit leaves the text as on a wide line and the caret
    // right after what was inserted, so the next letter goes there.
    void automaticEditsAtTheMarginLeaveTheCaretAfterThem() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        struct Case {
            const char* typed;  // "↓" moves into the popup, "⏎" takes the word
            const char* expected;
        };
        const Case cases[] = {
            {" пр↓⏎и", " предмет и"}, {"+е", " + е"}, {" -х", " - х"}, {".х", ". Х"},
            {" .х", ". Х"},           {",х", ", х"},     {"-е", "-е"},
        };
        for (const Case& c : cases) {
            for (int extra = 0; extra < 14; ++extra) {
                const QString start = WordsUpToTheMargin(extra);
                Memo()->setPlainText(start);
                Memo()->moveCursor(QTextCursor::End);
                for (const QChar ch : U(c.typed)) {
                    if (ch == QChar(0x2193)) {
                        Key(Qt::Key_Down);
                    } else if (ch == QChar(0x23CE)) {
                        Key(Qt::Key_Return);
                    } else {
                        Type(QString(ch));
                    }
                }
                QCOMPARE(Text(), start + U(c.expected));
                QCOMPARE(Memo()->textCursor().position(), int(Text().size()));
            }
        }
    }

    // Press ".", press "с", release "с", release ".": the rule belongs to the sign where it was
    // typed, the letter typed meanwhile stays after it and becomes the sentence's capital.
    void overlappingKeysKeepTheSignsRule() {
        PrepareDictionary(true, "слово\r\n");
        Start();
        Type("слово");
        Send(QEvent::KeyPress, ".");
        Send(QEvent::KeyPress, U("с"));
        Send(QEvent::KeyRelease, U("с"));
        Send(QEvent::KeyRelease, ".");
        QCOMPARE(Text(), U("Слово. С"));
        QCOMPARE(Memo()->textCursor().position(), 8);
    }

    // The word right after an opening sign sticks to it; the words after it are placed as usual,
    // and New forgets the sign.
    void wordAfterOpeningSignEndsWithItsWord() {
        PrepareDictionary(true, "предать\r\n");
        Start();
        Type("да (пр");
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QCOMPARE(Text(), U("Да (предать "));
        Type("пр");
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QCOMPARE(Text(), U("Да (предать предать "));
        Type("(");
        dialogs_->AnswerMessage(MessageResult::No);  // the document is not kept
        form_->N2Click();
        Type("пр");
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QCOMPARE(Text(), U("Предать "));
    }

    // Capitals follow the code page's case pairs: a character it cannot hold stays as typed.
    void capitalsOnlyWithinTheCodePage() {
        PrepareDictionary(true, "слово\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"α", "α"}, {"ß", "ß"},        {"é", "é"},        {"ё", "Ё"},
            {"w", "W"}, {"да.α", "Да. α"}, {"да.é", "Да. é"}, {"да.ё", "Да. Ё"},
        };
        for (const auto& [typed, expected] : cases) {
            Memo()->clear();
            Type(typed);
            QCOMPARE(Text(), U(expected));
        }
    }

    // A command that hides the focused popup gives the keys back to the text; no tool button
    // ever takes them.
    void keysStayWithTheTextWhenThePopupHides() {
        PrepareDictionary(true, "привет\r\n");
        Start();
        for (QToolButton* button : form_->findChildren<QToolButton*>()) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        const std::vector<std::function<void()>> commands = {
            [this] { Key(Qt::Key_F5); },  // the add-word key
            [this] { form_->findChild<QAction*>("n1")->trigger(); },
            [this] { form_->N18Click(); },
        };
        for (const auto& command : commands) {
            if (!form_->State().DictionaryModeOn) form_->N18Click();
            Memo()->clear();
            Type("пр");
            Key(Qt::Key_Down);
            QVERIFY(List()->hasFocus());
            command();
            QVERIFY(!List()->isVisible());
            QVERIFY(Memo()->hasFocus());
            Type("ab");
            QVERIFY(Text().endsWith("ab"));
        }
    }

    // The popup stays inside the text area: above the caret's line near the bottom, shifted left
    // near the right edge; a message is as wide as its text.
    void popupStaysInsideTheTextArea() {
        PrepareDictionary(true, "привет\r\n");
        Start();
        auto inside = [this] { return Memo()->geometry().contains(List()->geometry()); };
        Memo()->setPlainText(QString(60, '\n'));  // the caret on the last visible line
        Memo()->moveCursor(QTextCursor::End);
        Type("пр");
        QVERIFY(List()->isVisible());
        QVERIFY2(inside(), "near the bottom");
        QVERIFY(List()->geometry().bottom() <=
                Memo()->cursorRect().top() +
                    Memo()->viewport()->mapTo(form_->centralWidget(), QPoint(0, 0)).y());
        Key(Qt::Key_Escape);

        Memo()->setPlainText(WordsUpToTheMargin(0));
        Memo()->moveCursor(QTextCursor::End);
        Type(" абвгд");
        QVERIFY(List()->isVisible());
        QCOMPARE(List()->Word(0), U("Можно добавить!"));
        QVERIFY2(inside(), "near the right edge");
        QVERIFY(List()->RowArea().width() >=
                List()->fontMetrics().horizontalAdvance(U("Можно добавить!")));
    }

    // A taken word replaces the letters typed, never a sign before them (an opening quote or a
    // bracket whose flag was left behind), and carries capitals typed throughout.
    void takenWordKeepsTheSignsBeforeItAndTheTypedCapitals() {
        PrepareDictionary(true, "северный\r\nздравствуйте\r\nсначала\r\nснова\r\nпривет\r\n");
        Start();
        form_->ApplyOptions({false, false});  // list order: the rows do not teach one another
        const std::pair<const char*, const char*> cases[] = {
            {"письмо в ООО \"Сев↓⏎", "Письмо в ООО \"Северный "},
            {"в ООО 'Сев↓⏎", "В ООО 'Северный "},
            {"в ООО «Сев↓⏎", "В ООО «Северный "},
            {"\"сев↓⏎", "\"северный "},
            {"ЗДРАВС↓⏎", "ЗДРАВСТВУЙТЕ "},
            {"да СН↓↓⏎", "Да СНОВА "},
            {"да Сн↓⏎", "Да Сначала "},  // one capital: the first letter's
            {"мир пр (←←и↓⏎", "Мир привет ("},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
    }

    // The add-word key keeps the word as typed: a name or an abbreviation is offered as written.
    // Only a capital that marks a sentence's start is the sentence's, and goes.
    void addWordKeyKeepsTheTypedCase() {
        PrepareDictionary(true, "слово\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"мы знаем Веларис⑤", "Веларис"}, {"номер СНИЛС⑤", "СНИЛС"},
            {"он сказал: Вятка⑤", "Вятка"},   {"новое⑤", "новое"},
            {"да. москва⑤", "москва"},        {"да. ИНН⑤", "ИНН"},
            {"да! «тверь⑤", "тверь"},
        };
        for (const auto& [script, stored] : cases) {
            Memo()->clear();
            Keys(U(script));
            const DictionaryWords& words = *form_->State().WordList;
            const std::optional<std::size_t> at = words.Find(Cp(stored));
            QVERIFY2(at.has_value(), script);
            QCOMPARE(Cp1251ToUtf8(words[*at]), std::string(stored));
        }
        Memo()->clear();
        Keys(U("мы знаем вел"));
        QCOMPARE(List()->Word(0), U("Веларис"));
    }

    // The popup offers only words that begin like the fragment, and is as tall as its rows: a
    // few words or the one message cover no more lines of the text than they need.
    void popupHoldsOnlyMatchingWordsAndIsAsTallAsThey() {
        PrepareDictionary(true, "кащеев\r\nкаюк\r\nкаюсь\r\nкают\r\nкаяться\r\n");
        Start();
        auto items = [this] {
            QStringList shown;
            for (int i = 0; i < List()->count(); ++i) shown << List()->Word(i);
            return shown.join(' ');
        };
        auto asTallAsItsRows = [this] {
            const QRect last = List()->RowRect(List()->count() - 1);
            const int spare = List()->RowArea().bottom() - last.bottom();
            return spare >= 0 && spare < last.height();
        };
        Type("ка");
        QCOMPARE(items(), U("Кащеев Каюк Каюсь Кают Каяться"));
        QVERIFY(asTallAsItsRows());
        Type("щ");
        QCOMPARE(items(), U("Кащеев"));
        QVERIFY(asTallAsItsRows());
        Type(" абв");
        QCOMPARE(items(), U("Можно добавить!"));
        QVERIFY(asTallAsItsRows());
    }

    // The capital after a sentence's end goes only to a letter typed where the sentence ended: a
    // caret movement, BackSpace or Delete ends the wait, and neither changes a letter's case.
    void capitalOnlyWhereTheSentenceEnded() {
        PrepareDictionary(true, "мама\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"мама мыла раму.←←←←←←←←←←←←⌦", "Мамамыла раму. "},
            {"мама мыла раму.←←←←←←←←←←←←⌫", "Мам мыла раму. "},
            {"мама мла.←←←←ы", "Мама мыла. "},
            {"да.⌫а", "Даа"},  // BackSpace took the sign with its space
            {"да.←→а", "Да. а"},
            {"да. а", "Да. А"},  // the typist's own space: still the sentence's capital
            {"да.а", "Да. А"},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
        // A click into the text ends the wait too.
        Memo()->clear();
        Keys(U("показательно, да."));
        QTextCursor inside(Memo()->document());
        inside.setPosition(11);  // after "показательн"
        QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {},
                          Memo()->cursorRect(inside).center() + QPoint(1, 0));
        QCOMPARE(Memo()->textCursor().position(), 11);
        Keys(U("⌦"));
        QCOMPARE(Text(), U("Показательн, да. "));
    }

    // The space a rule adds after a sign, and the space after a taken word, are the typist's own
    // space when it is the very next key; Enter takes them away. Hyphens stay inside their words,
    // a dash keeps its rule.
    void naturalTypingGivesSingleSpacesAndWholeHyphenatedWords() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"привет, мир. как дела? ", "Привет, мир. Как дела? "},
            {"привет,⏎мир.⏎", "Привет,\nмир.\n"},
            {"пр↓⏎ и", "Предмет и"},
            {"пр↓⏎⏎и", "Предмет\nи"},
            {"а,б", "А, б"},
            {"а,  б", "А,  б"},  // a second space is the typist's
            {"а.←→ б", "А.  б"},  // not the very next key: an ordinary space
            {"что-то кто-нибудь из-за по-русски", "Что-то кто-нибудь из-за по-русски"},
            {"да -нет", "Да - нет"},
            {"а+б", "А + б"},
            // A sign between digits is part of a number: no space, no capital after it.
            {"цена 3.14 руб", "Цена 3.14 руб"},
            {"число 3,5 кг и 10:30 утра", "Число 3,5 кг и 10:30 утра"},
            {"1.5.2024 г", "1.5.2024 г"},
            {"в 1990. а", "В 1990. А"},
            {"а,5", "А, 5"},
            {"пункт 1)2", "Пункт 1) 2"},  // a bracket is no part of a number
            // Nor within addresses: a Latin letter, digit or "/" right after the sign.
            {"почта ivan.petrov@mail.ru и", "Почта ivan.petrov@mail.ru и"},
            {"сайт https://example.com/page?id=5 и", "Сайт https://example.com/page?id=5 и"},
            {"в linux.затем", "В linux. Затем"},
            // An opening sign keeps the word after it, a space typed there or not.
            {"слово ( скобка )", "Слово (скобка) "},
            {"а(б", "А (б"},
            // The add-word key's space, like a sign's.
            {"бегемот⑤ и", "Бегемот и"},
            {"жираф⑤⏎и", "Жираф\nи"},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
    }

    // No rule puts a space at a line's start (a dialogue's dash, a bracket opening a line) nor
    // after a space already there. Numbers keep together: a "-" after a digit is part of the
    // number, "+" or "-" right before a digit at a word's start stays with it, "+" and "=" between
    // digits are spaced alike, and an address is only a word that holds a Latin letter.
    void lineStartsAndNumbers() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"- Да, - сказал он.", "- Да, - сказал он. "},
            {"список:⏎(первый пункт)", "Список:\n(первый пункт) "},
            {"да⏎+⏎=", "Да\n+\n= "},
            {"тел. +7 (495) 123-45-67", "Тел. +7 (495) 123-45-67"},
            {"2+2=4", "2 + 2 = 4"},
            {"2 + 2 = 4", "2 + 2 = 4"},
            {"x = -5, y=+3", "X = -5, y = +3"},
            {"мороз (-5)", "Мороз (-5) "},
            {"-5 градусов", "-5 градусов"},
            {"5-й этаж, 1990-2000 гг", "5-й этаж, 1990-2000 гг"},
            {"id=5 и", "Id=5 и"},
            {"a1=b2", "A1=b2"},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
    }

    // BackSpace right after the space a sign's rule added takes the sign with it: the typist typed
    // one key. Any other space goes alone, and so does that one once the caret has left it.
    void backSpaceAfterASignsSpaceTakesTheSign() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"да,⌫", "Да"},       {"да.⌫", "Да"},   {"да ,⌫", "Да"},
            {"а -⌫", "А "},       {"а+⌫", "А "},     // the space the rule put before the sign stays
            {"а (⌫", "А "},       {"да, ⌫", "Да,"},  // the typist's space, typed over the rule's
            {"да,←→⌫", "Да,"},                       // the caret left it
            {"пр↓⏎⌫", "Предмет"}, {"кот⑤⌫", "Кот"},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
        Memo()->clear();
        Keys(U("да,⌫"));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Text(), U("Да, "));
    }

    // No capital after the full stop of a common abbreviation; a sentence's end keeps it. The
    // list is a file of the program folder, in 1251 or UTF-8, which replaces the built-in one.
    void noCapitalAfterAnAbbreviation() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        const std::pair<const char*, const char*> cases[] = {
            {"цена 100 руб. за штуку", "Цена 100 руб. за штуку"},
            {"то есть т. е. так", "То есть т. е. так"},
            {"т.е.так", "Т. е. так"},
            {"и т. д. и т. п. всё", "И т. д. и т. п. всё"},
            {"см. стр. 5", "См. стр. 5"},
            {"в 1990 г. было", "В 1990 г. было"},
            {"ул. ленина, д. 5, проф. иванов", "Ул. ленина, д. 5, проф. иванов"},
            {"свет. да", "Свет. Да"},  // "т." ending a word is no abbreviation
            {"кв. да", "Кв. Да"},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
        for (const std::string& list : {std::string("кв.\nруб.\n"), Cp("кв.\r\nруб.\r\n")}) {
            WriteBytes(Path("сокращения.txt"), list);
            StartWindow();
            Memo()->clear();
            Keys(U("кв. да, руб. за, т. е"));
            QCOMPARE(Text(), U("Кв. да, руб. за, т. Е"));
        }
        // A list that cannot be read is told; the built-in one serves.
        WriteBytes(Path("сокращения.txt"), "руб.\nα.\n");
        dialogs_->messages.clear();
        StartWindow();
        QCOMPARE(dialogs_->messages.size(), std::size_t(1));
        QVERIFY(dialogs_->messages.back().text.contains(U("сокращения.txt")));
        Memo()->clear();
        Keys(U("т. е. так"));
        QCOMPARE(Text(), U("Т. е. так"));
    }

    // Typographic quotes and dashes, when asked for: '"' by its place, "-" between spaces (or at
    // a line's start) a dash, "..." an ellipsis; each an undo step of its own, all held by 1251.
    void typographicQuotesAndDashes() {
        PrepareDictionary(true, "предмет\r\n");
        Start();
        Type("\"");
        QCOMPARE(Text(), QString("\""));  // off unless asked for
        ProgramOptions options = form_->Options();
        options.typographic = true;
        form_->ApplyOptions(options);
        const std::pair<const char*, const char*> cases[] = {
            {"он сказал \"да\"", "Он сказал «да»"},
            {"\"Да\", - сказал он.", "«Да», — сказал он. "},
            {"- Да.", "— Да. "},
            {"(\"в скобках\")", "(«в скобках») "},
            {"а -б, а-б", "А — б, а-б"},
            {"x -5", "X -5"},
            {"так...", "Так… "},
            {"он \"пр↓⏎", "Он «предмет "},
        };
        for (const auto& [script, expected] : cases) {
            Memo()->clear();
            Keys(U(script));
            QCOMPARE(Text(), U(expected));
        }
        DocumentEncoding encoding = DocumentEncoding::Cp1251;
        QCOMPARE(EncodeDocument(Text().toStdString(), encoding), Cp("Он «предмет "));
        QCOMPARE(encoding, DocumentEncoding::Cp1251);

        const std::pair<const char*, const char*> undone[] = {
            {"да \"", "Да \""}, {"да -", "Да - "}, {"да...", "Да... "}};
        for (const auto& [script, expected] : undone) {
            Memo()->clear();
            Keys(U(script));
            QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
            QCOMPARE(Text(), U(expected));
        }
    }

    // Each automatic edit is an undo step of its own between the typing before and after it, and
    // what the aids waited for (a capital, a space to absorb, the popup) goes with the undone text.
    void eachAutomaticEditIsItsOwnUndoStep() {
        PrepareDictionary(true, "здравствуйте\r\n");
        Start();
        const struct {
            const char* script;
            int undos;
            const char* undone;
            const char* typedAfter;
            const char* expected;
        } cases[] = {
            {"кот,пёс", 1, "Кот, ", "", "Кот, "},
            {"кот,пёс", 2, "Кот,", "", "Кот,"},
            {"кот,пёс", 3, "К", "", "К"},
            {"кот,пёс", 4, "к", "", "к"},
            {"почта ivan.", 1, "Почта ivan.", "petrov", "Почта ivan.petrov"},
            {"да он. е", 1, "Да он. е", "щё", "Да он. ещё"},
            {"мы здрав↓⏎", 1, "Мы здрав", "с", "Мы здравс"},
        };
        for (const auto& c : cases) {
            Memo()->clear();
            Memo()->document()->clearUndoRedoStacks();
            Keys(U(c.script));
            for (int i = 0; i < c.undos; ++i)
                QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
            QCOMPARE(Text(), U(c.undone));
            QVERIFY2(!List()->isVisible(), c.script);
            Type(U(c.typedAfter));
            QCOMPARE(Text(), U(c.expected));
        }
    }

    // The popup belongs to the place where the word is typed: a caret moved by a key or a click
    // closes it (Down then moves the caret again), so does Esc; scrolled or resized, it stays
    // by the caret's line, and hides while the caret is out of view.
    void popupStaysWithTheTypedWord() {
        PrepareDictionary(true, "привет\r\nпробел\r\n");
        Start();
        auto byCaretLine = [this] {
            const QPoint origin = Memo()->viewport()->mapTo(List()->parentWidget(), QPoint(0, 0));
            const QRect caret = Memo()->cursorRect().translated(origin);
            const QRect popup = List()->geometry();
            return popup.top() == caret.bottom() + 1 || popup.bottom() + 1 == caret.top() ||
                   popup.top() == caret.top() + Memo()->fontMetrics().lineSpacing();
        };
        for (const int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_End,
                              Qt::Key_PageUp, Qt::Key_Escape}) {
            Memo()->setPlainText(U("один два\n"));
            Memo()->moveCursor(QTextCursor::End);
            Type("пр");
            QVERIFY(List()->isVisible());
            Key(key);
            QVERIFY2(!List()->isVisible(), qPrintable(QString::number(key)));
            QVERIFY(Memo()->hasFocus());
        }
        Key(Qt::Key_Down);  // after Up or Home it moves the caret, not into a popup
        QVERIFY(!List()->isVisible());
        QCOMPARE(Text(), U("один два\nпр"));
        Type("и");
        QVERIFY(List()->isVisible());

        Memo()->setPlainText(U("один два"));
        Memo()->moveCursor(QTextCursor::End);
        Type(" пр");
        QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {},
                          Memo()->cursorRect(QTextCursor(Memo()->document())).center());
        QVERIFY(!List()->isVisible());

        Memo()->setPlainText(QString(200, '\n'));
        Memo()->setTextCursor(QTextCursor(Memo()->document()->findBlockByNumber(100)));
        Memo()->ensureCursorVisible();
        Type("пр");
        QVERIFY(List()->isVisible() && byCaretLine());
        QScrollBar* bar = Memo()->verticalScrollBar();
        bar->setValue(bar->value() + 3);
        QVERIFY(List()->isVisible() && byCaretLine());
        bar->setValue(0);
        QVERIFY(!List()->isVisible());
        Type("и");
        QVERIFY(List()->isVisible() && byCaretLine());
        form_->resize(form_->width(), form_->height() - 60);
        QVERIFY(List()->isVisible() && byCaretLine());
    }

    // The popup never covers the caret's line: below it when eight rows fit, else above it; with
    // room for neither, on the larger side with fewer rows.
    void popupNeverCoversTheCaretLine() {
        PrepareDictionary(true, "привет\r\nпробел\r\nпрок\r\nпрям\r\n");
        Start();
        auto check = [this](int line) {
            Memo()->setPlainText(QString(line, '\n'));
            Memo()->moveCursor(QTextCursor::End);
            Type("пр");
            QVERIFY(List()->isVisible());
            const QPoint origin = Memo()->viewport()->mapTo(List()->parentWidget(), QPoint(0, 0));
            const QRect caret = Memo()->cursorRect().translated(origin);
            const QRect caretLine(Memo()->x(), caret.top(), Memo()->width(), caret.height());
            QVERIFY2(!List()->geometry().intersects(caretLine), qPrintable(QString::number(line)));
            QVERIFY(Memo()->geometry().contains(List()->geometry()));
            // All its rows wherever one side has room for them, else all the larger side gives.
            const int room = std::max(caretLine.top() - Memo()->y(),
                                      Memo()->geometry().bottom() - caretLine.bottom());
            const int rows = List()->count() * List()->RowRect(0).height() +
                             2 * List()->FrameWidth();
            QVERIFY(List()->height() >= std::min(rows, room - 2));
            Key(Qt::Key_Escape);
        };
        for (const int height : {0, 330}) {  // the window as it opens, then too low for 8 rows
            if (height) form_->resize(form_->width(), height);
            const int lines = Memo()->viewport()->height() / Memo()->fontMetrics().lineSpacing();
            for (int line = 0; line < lines; ++line) check(line);
        }
    }

    // The automatic edits (the space after a sign, the capital after a sentence's end) repaint
    // their own line, not the text area: on a line in the middle of the text, what each key
    // repaints of the text (beside what the hidden popup leaves bare) is a few lines high.
    void automaticEditsRepaintOnlyTheirLine() {
        PrepareDictionary(true, "мама\r\n");
        Start();
        QStringList lines;
        for (int i = 0; i < 20; ++i) lines << U("строка");
        Memo()->setPlainText(lines.join('\n'));
        QTextCursor cursor(Memo()->document()->findBlockByNumber(5));
        cursor.movePosition(QTextCursor::EndOfBlock);
        Memo()->setTextCursor(cursor);
        Type("слово");
        QTest::qWait(50);

        struct PaintRecorder : QObject {
            QRegion popup;  // in the text area's viewport
            int tallest = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    const QRegion text = static_cast<QPaintEvent*>(event)->region() - popup;
                    tallest = std::max(tallest, text.boundingRect().height());
                }
                return false;
            }
        } recorder;
        recorder.popup = QRect(Memo()->viewport()->mapFrom(List()->parentWidget(),
                                                            List()->geometry().topLeft()),
                               List()->size());
        Memo()->viewport()->installEventFilter(&recorder);
        for (const char* key : {".", "а"}) {
            Type(key);
            QTest::qWait(50);
        }
        Memo()->viewport()->removeEventFilter(&recorder);
        QCOMPARE(Memo()->document()->findBlockByNumber(5).text(), U("строкаслово. А"));
        QVERIFY2(recorder.tallest <= 3 * Memo()->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(recorder.tallest)));
    }

    // The add-word key hides the focused popup while the window is not the active one (as after
    // a message box on a desktop that gives the focus back late): the keys the window gets next
    // still reach the text.
    void keysReachTheTextAfterThePopupHidesInAnInactiveWindow() {
        PrepareDictionary(true, "привет\r\n");
        Start();
        Type("пр");
        Key(Qt::Key_Down);
        QVERIFY(List()->hasFocus());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(List(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(List(), &release);
        QVERIFY(!List()->isVisible());
        // The window system hands the keys to the window, which gives them to its focus.
        for (const QChar c : U("абв")) {
            const Qt::Key key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, form_->windowHandle(), key, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, form_->windowHandle(), key, QString(c), {});
        }
        QCOMPARE(Text(), U("Пр абв"));
    }

    // A dictionary that could not be loaded at the start says so, and so does the add-word key.
    void failedLoadIsShownInThePanel() {
        PrepareDictionary(true, "слово\r\n");
        std::filesystem::remove(Dir() / "словари/Общий.txt");
        Start();
        QCOMPARE(Panel(1), U("Словарь Общий не загружен"));
        Type("слово");
        Key(Qt::Key_F5);
        QCOMPARE(Panel(1), U("Слово не добавлено: словарь не загружен"));
    }

    // A character key with Ctrl or Alt is a command, whatever text the window system gives it
    // (X11 gives the letter): Ctrl+Z undoes step by step down to the empty document, where the
    // first-letter rule took it for a typed "z" and capitalized again; Alt with a letter no menu
    // takes types nothing.
    void chordsAreCommandsNotTyping() {
        auto chord = [&](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        };
        PrepareDictionary(true, "кот\r\nпёс\r\n");
        Start();
        Type("кот,пёс");
        QCOMPARE(Text(), U("Кот, пёс"));
        for (int i = 0; i < 5 && !Text().isEmpty(); ++i) chord(Qt::Key_Z, Qt::ControlModifier, "z");
        QCOMPARE(Text(), QString());
        // Ctrl let go before Z, as the window system then says it: the press is the menu's
        // shortcut, the release comes alone with its letter.
        Type("кот");
        for (int i = 0; i < 5 && !Text().isEmpty(); ++i) {
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z");
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
        QCOMPARE(Text(), QString());

        Type("кот ");
        const struct {
            Qt::KeyboardModifiers modifiers;
            const char* text;
        } chords[] = {{Qt::AltModifier, "x"},
                      {Qt::AltModifier, "."},
                      {Qt::AltModifier | Qt::ShiftModifier, "X"},
                      {Qt::ControlModifier | Qt::AltModifier, "x"}};
        for (const auto& c : chords) {
            chord(QChar::fromLatin1(c.text[0]).toUpper().unicode(), c.modifiers, c.text);
            QCOMPARE(Text(), U("Кот "));
        }
    }

    // Rows are painted from pictures kept between keys: one painter of rows paints a row in turn
    // with other fonts, colours and selection, and each time it looks as its text drawn directly.
    void popupRowsLookAsTheirTextsDrawnDirectly() {
        PopupRows rows;
        rows.ShowRowDigits(false);  // the word's picture alone
        struct Case {
            int points;
            bool selected;
            QColor ink, paper;
        };
        const Case cases[] = {
            {12, false, Qt::black, QColor(0xFF, 0xFF, 0x80)},
            {12, true, Qt::white, Qt::darkBlue},
            {20, false, Qt::black, QColor(0xFF, 0xFF, 0x80)},
            {20, false, Qt::darkRed, QColor(0xFF, 0xFF, 0x80)},
            {20, false, Qt::darkRed, Qt::white},
            {12, false, Qt::black, QColor(0xFF, 0xFF, 0x80)},
        };
        for (const Case& c : cases) {
            QFont font = QApplication::font();
            font.setPointSize(c.points);
            QPalette palette;
            palette.setColor(QPalette::Text, c.ink);
            palette.setColor(QPalette::Base, c.paper);
            palette.setColor(QPalette::HighlightedText, c.ink);
            palette.setColor(QPalette::Highlight, c.paper);
            const int height = PopupRows::RowHeight(font);
            const QRect rect(0, 0, 150, height);

            QImage painted(rect.size(), QImage::Format_ARGB32_Premultiplied);
            painted.fill(c.paper);
            QPainter onRow(&painted);
            rows.Paint(&onRow, rect, U("привет"), c.selected, 0, palette, font);
            onRow.end();

            QImage expected(rect.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(c.paper);
            QPainter direct(&expected);
            direct.setFont(font);
            direct.setPen(c.ink);
            QStaticText text(U("привет"));
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), font);
            direct.drawStaticText(
                QPointF(PopupRows::kPadding, (height - text.size().height()) / 2), text);
            direct.end();
            QVERIFY2(painted == expected,
                     qPrintable(QString("%1 pt, selected %2").arg(c.points).arg(c.selected)));
        }
    }
};

QTEST_MAIN(TypingTest)
#include "typing_test.moc"
