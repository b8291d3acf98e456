// The main window's public ways in and out, which the dialogs and the start-up use: applying a
// settings record, rebuilding the dictionary menu, its signals, and tool buttons that share
// their menu items' commands.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/keyboard/menu_mnemonics.h"
#include "core/settings/font_text.h"
#include "core/text/errors.h"
#include "editor/completion_popup.h"
#include "platform/qt_dialogs.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

// Real message boxes, each answered from the keyboard with the next button of the script (its
// button focused, then Space, as a typist tabs to it); the texts of the boxes shown are kept.
class KeyboardAnswers : public QObject {
  public:
    KeyboardAnswers() {
        auto* timer = new QTimer(this);
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answers.isEmpty()) return;
            shown << box->text();
            QAbstractButton* button = box->button(answers.takeFirst());
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        });
        timer->start();
    }
    QList<QMessageBox::StandardButton> answers;
    QStringList shown;
};

}  // namespace

class WindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QString Panel(int i) { return form_->findChild<QLabel*>(QString("Panel%1").arg(i))->text(); }
    QStringList DictionaryItems() {
        QStringList names;
        for (QAction* a : form_->findChild<QMenu*>("N16")->actions()) names << a->objectName();
        return names;
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    // Everything but dictionary mode, which is a start-up switch: switching it from a record
    // would drop the words in use.
    void applySettingsReachesTheRunningWindow() {
        PrepareDictionary(false, "слово\r\n");
        StartWindow();
        ProgramSettings settings = DefaultSettings();
        settings[kClovar].Value = "1";
        settings[kSavePeriod].Value = "5";
        settings[kKeyAddClovar].Value = "F9";
        settings[kKeyOnOffClovar].Value = "F7";
        settings[kDeistvia].Value = "01.!02.,03.-04.(05.)0";
        settings[kVirtualKLABA].Value = "1";
        settings[kZbykKLABA].Value = "1";
        FontDescription listFont = TextToFont(settings[kFontClovar].Value);
        listFont.size = 17;
        settings[kFontClovar].Value = FontToText(listFont);
        form_->ApplySettings(settings);

        const SharedState& s = form_->State();
        QVERIFY(!s.DictionaryModeOn);
        auto* timer = form_->findChild<QTimer*>("TimerSave");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5 * 60000);
        QCOMPARE(Panel(2), QString::fromUtf8("Автосохранение включено."));
        QCOMPARE(s.KeyAddWord, 120);
        QCOMPARE(s.KeyToggleDictionary, 118);
        QCOMPARE(form_->findChild<QAction*>("N18")->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(s.PunctuationTable.rows[1].chars, std::string("!"));
        QVERIFY(form_->findChild<QAction*>("NVirtualKLAVA")->isChecked());
        QVERIFY(form_->findChild<QAction*>("NZbykKLAVA")->isChecked());
        QCOMPARE(form_->findChild<CompletionPopup*>("ListBox1")->font().pointSize(), 17);

        // A hotkey that is not in the table: the user is told, the groups stay as they were.
        dialogs_->messages.clear();
        settings[kKeySelectClovar].Value = "SPACE";
        settings[kDeistvia].Value = "01.?0";
        form_->ApplySettings(settings);
        QCOMPARE(dialogs_->messages.back().text, QString::fromUtf8("Перезапустите программу"));
        QCOMPARE(s.PunctuationTable.rows[1].chars, std::string("!"));
    }

    void rebuildingTheDictionaryMenuStartsFromAnEmptyMenu() {
        PrepareDictionary(true, "слово\r\n");
        StartWindow();
        QCOMPARE(DictionaryItems(), QStringList({"n0", "n1"}));
        form_->Dictionaries().RebuildMenu(false);
        QCOMPARE(DictionaryItems(), QStringList({"n0", "n1"}));
        WriteBytes(Path("словари/config.ini"),
                   Cp("0|Общий|словари\\Общий.txt|1|\r\n1|Второй|словари\\Второй.txt|0|\r\n"
                      "2|Третий|словари\\Третий.txt|0|\r\n"));
        form_->Dictionaries().RebuildMenu(false);
        QCOMPARE(DictionaryItems(), QStringList({"n0", "n1", "n2"}));
        QCOMPARE(form_->State().WordList->size(), std::size_t(1));  // the words in use stay
        QVERIFY(form_->findChild<QAction*>("n0")->isChecked());
    }

    void windowsOfTheDialogsLayerAreAskedForBySignals() {
        // No catalogue: "Загрузить словари?" comes at the start and again from the on/off command;
        // each OK asks for the dictionary editor, the start's once the window is up (its
        // signal is joined to the editor only after the window is made).
        dialogs_->AnswerMessage(MessageResult::Ok);
        form_ = std::make_unique<TForm1>(Dir(), *dialogs_, *desktop_);
        QSignalSpy editor(form_.get(), &TForm1::OpenDictionaryEditor);
        QCOMPARE(editor.count(), 0);
        dialogs_->AnswerMessage(MessageResult::Ok);
        form_->N18Click();
        QTRY_COMPARE(editor.count(), 2);
        form_->N17Click();
        QCOMPARE(editor.count(), 3);
        QSignalSpy about(form_.get(), &TForm1::OpenAboutBox);
        form_->N21Click();
        QCOMPARE(about.count(), 1);
    }

    // A message box leaves the window as it found it: the menu shortcuts of the window (here
    // Ctrl+N and F8), given as the window system gives keys, work after each kind of box
    // answered from the keyboard. A switch-on whose words cannot be read leaves the mode off in
    // every place that shows it.
    void shortcutsWorkAfterEachKindOfMessageBox_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : {"save question", "error", "confirmation, then information"}) {
            QTest::newRow(box) << QString::fromUtf8(box);
        }
    }
    void shortcutsWorkAfterEachKindOfMessageBox() {
        QFETCH(QString, box);
        if (box == "confirmation, then information") {
            WriteSettings(Dir(), DefaultSettings());  // no catalogue
        } else {
            PrepareDictionary(false, "слово\r\n");
        }
        if (box == "error") std::filesystem::remove(Dir() / "словари/Общий.txt");
        KeyboardAnswers boxes;
        QtDialogs dialogs;
        // The start asks about the missing catalogue.
        boxes.answers = {QMessageBox::Cancel, QMessageBox::Ok};
        form_ = std::make_unique<TForm1>(Dir(), dialogs, *desktop_);
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        Memo()->setFocus();
        boxes.shown.clear();
        const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
            QTest::sendKeyEvent(QTest::Click, form_->windowHandle(), k, QString(), modifiers);
        };
        const auto type = [this](const QString& text) {
            for (const QChar c : text) {
                const Qt::Key k = Qt::Key(c.toUpper().unicode());
                QTest::sendKeyEvent(QTest::Click, form_->windowHandle(), k, QString(c), {});
            }
        };
        auto* n18 = form_->findChild<QAction*>("N18");
        const auto modeShown = [&](bool on) {
            QCOMPARE(form_->State().DictionaryModeOn, on);
            QCOMPARE(n18->isChecked(), on);
            QCOMPARE(form_->findChild<QLabel*>("Panel0")->text(),
                     on ? U("Режим словаря включен") : U("Режим словаря выключен"));
            QCOMPARE(form_->findChild<QToolButton*>("BClovar")->isEnabled(), !on);
            QCOMPARE(form_->findChild<QToolButton*>("BNotClovar")->isEnabled(), on);
        };

        // The first box of its kind.
        if (box == "save question") {
            type(U("слово"));
            boxes.answers = {QMessageBox::No};
            key(Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(boxes.shown, QStringList{U("Сохранить файл?")});
            QCOMPARE(Text(), QString());
        } else if (box == "error") {
            boxes.answers = {QMessageBox::Ok};
            key(Qt::Key_F8);
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY2(boxes.shown[0].contains(Path("словари/Общий.txt")),
                     qPrintable(boxes.shown[0]));
            modeShown(false);
        } else {
            boxes.answers = {QMessageBox::Cancel, QMessageBox::Ok};
            key(Qt::Key_F8);
            QCOMPARE(boxes.shown.size(), 2);
        }

        // Both keys again.
        boxes.shown.clear();
        type(U("ещё"));
        boxes.answers = {QMessageBox::No};
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(boxes.shown, QStringList{U("Сохранить файл?")});
        QCOMPARE(Text(), QString());
        boxes.shown.clear();
        if (box == "save question") {
            key(Qt::Key_F8);
            modeShown(true);
        } else if (box == "error") {
            boxes.answers = {QMessageBox::Ok};
            key(Qt::Key_F8);
            QCOMPARE(boxes.shown.size(), 1);
            modeShown(false);
        } else {
            boxes.answers = {QMessageBox::Cancel, QMessageBox::Ok};
            key(Qt::Key_F8);
            QCOMPARE(boxes.shown.size(), 2);
        }
        QVERIFY(boxes.answers.isEmpty());
        form_.reset();  // before the dialogs it was given
    }

    // Another dictionary chosen while the words added to the one in use cannot be written (its
    // file is read-only): the error goes up to be shown, the dictionary in use stays with its
    // words, and the panel and the check marks say so; nothing is loading.
    void failedSaveOnChoosingADictionaryKeepsTheOneInUse() {
        PrepareDictionary(true, "слово\r\n");
        StartWindow();
        Type("кот");
        Key(Qt::Key_F5);
        const QString shown = Panel(1);
        QVERIFY2(shown.contains(U("(2/1)")), qPrintable(shown));
        std::filesystem::permissions(Dir() / "словари/Общий.txt",
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        auto* second = form_->findChild<QAction*>("n1");
        second->setChecked(true);  // a click checks the item before its command runs
        QVERIFY_THROWS_EXCEPTION(FileError, form_->Action1Execute(second));
        QCOMPARE(Panel(1), shown);
        QVERIFY(form_->findChild<QAction*>("n0")->isChecked());
        QVERIFY(!second->isChecked());
        QCOMPARE(form_->State().ActiveDictionaryId, 0);
        QCOMPARE(form_->State().UnsavedWordCount, 1);
    }

    // What the window shows is spelt right: its menus, hints, buttons and panels, with the mode
    // off and on and autosave switched on and off (the settings file keeps its own texts).
    void noMisspeltTextOnScreen() {
        const QStringList misspelt = {U("закрузки"),   U("влючено"),      U("вылючено"),
                                      U("Выключит "),  U("сохряняеться"), U("сознания"),
                                      U("Загруженых"), U("Cловарь")};
        auto texts = [this] {
            QStringList shown;
            for (QAction* a : form_->findChildren<QAction*>()) shown << a->text() << a->toolTip();
            for (QWidget* w : form_->findChildren<QWidget*>()) shown << w->toolTip();
            for (QLabel* l : form_->findChildren<QLabel*>()) shown << l->text();
            return shown;
        };
        auto check = [&](const QStringList& shown) {
            for (const QString& text : shown) {
                for (const QString& bad : misspelt) {
                    QVERIFY2(!text.contains(bad), qPrintable(text));
                }
            }
        };
        PrepareDictionary(false, "кот\r\n");
        StartWindow();
        check(texts());
        QVERIFY(form_->findChild<QAction*>("N6")->isSeparator());     // not a row of dashes
        QVERIFY(form_->findChild<QAction*>("N6")->text().isEmpty());  // nor a line beside them
        ProgramSettings settings = DefaultSettings();
        for (const char* period : {"5", "0"}) {
            settings[kSavePeriod].Value = period;
            form_->ApplySettings(settings, TForm1::SettingsSource::Dialog);
            check(texts());
        }
        form_->N18Click();
        form_->findChild<QAction*>("n0")->trigger();
        check(texts());
    }

    // A notice is read where the window's panels are: the typist's figures give it their room,
    // and a long one is cut at a width a screen holds (which once pushed the window past the
    // screen), reading in full in its tooltip.
    void aNoticeTakesTheFiguresRoomNotTheScreen() {
        PrepareDictionary(false, "");
        StartWindow();
        const int width = form_->width();
        auto* notice = form_->findChild<QLabel*>("Panel4");
        form_->ShowNotice(U("Заменено: 3"));
        QApplication::processEvents();
        QCOMPARE(notice->width(), notice->fontMetrics().horizontalAdvance(notice->text()) + 10 +
                                      2 * notice->frameWidth());
        QCOMPARE(form_->width(), width);
        const QString text = QString(U("очень длинное сообщение ")).repeated(10);
        form_->ShowNotice(text);
        QApplication::processEvents();
        QVERIFY2(form_->width() < width + 420, qPrintable(QString::number(form_->width())));
        QCOMPARE(notice->toolTip(), text);
    }

    // A sound file that is no sound is said once in the status bar and then left alone; the keys
    // type as ever. Fixed, it plays once the key's file is looked at again (at most a second).
    void aRefusedSoundIsSaidOnce() {
        PrepareDictionary(false, "");
        WriteBytes(Path("звуки/81.wav"), "RIFF, no sound");
        StartWindow();
        auto* notice = form_->findChild<QLabel*>("Panel4");
        Key(Qt::Key_Q);
        QVERIFY2(notice->text().contains(U("не звук WAV")), qPrintable(notice->text()));
        form_->ShowNotice({});
        Key(Qt::Key_Q);
        QCOMPARE(notice->text(), QString());
        QVERIFY(desktop_->sounds.empty());
        WriteBytes(Path("звуки/81.wav"), TaggedWav("81"));
        QTest::qWait(1100);
        Key(Qt::Key_Q);
        QCOMPARE(desktop_->sounds, std::vector<std::string>{TaggedWav("81")});
        QCOMPARE(Text(), QString("qqq"));
    }

    // Each key released in the text area plays its file while the switch is on; with the switch
    // off no file is even opened (a folder in a file's place would throw when read).
    void keySoundsFollowTheSwitch() {
        PrepareDictionary(false, "");
        WriteBytes(Path("звуки/81.wav"), TaggedWav("81"));
        WriteBytes(Path("звуки/s81.wav"), TaggedWav("s81"));
        StartWindow();  // the stored switch is on by default
        auto* item = form_->findChild<QAction*>("NZbykKLAVA");
        auto* on = form_->findChild<QToolButton*>("BSound");
        auto* off = form_->findChild<QToolButton*>("BNotSound");
        QVERIFY(item->isChecked() && !on->isEnabled() && off->isEnabled());
        Key(Qt::Key_Q);
        Key(Qt::Key_Q, Qt::ShiftModifier);
        form_->findChild<QToolButton*>("Q")->click();  // the on-screen "Й", as Shift+Q sounds
        form_->findChild<QToolButton*>("Q")->click();  // then "й"
        QCOMPARE(desktop_->sounds, (std::vector<std::string>{TaggedWav("81"), TaggedWav("s81"),
                                                             TaggedWav("s81"), TaggedWav("81")}));

        off->click();
        QVERIFY(!item->isChecked() && on->isEnabled() && !off->isEnabled());
        std::filesystem::remove(Dir() / "звуки/81.wav");
        std::filesystem::create_directory(Dir() / "звуки/81.wav");
        Key(Qt::Key_Q);
        QCOMPARE(desktop_->sounds.size(), std::size_t(4));
        QVERIFY_THROWS_EXCEPTION(FileError, form_->KeySounds().Play(81, false));
        item->trigger();
        QVERIFY(item->isChecked() && !on->isEnabled() && off->isEnabled());
    }

    void keySoundsOffAtStartByTheStoredSwitch() {
        ProgramSettings settings = DefaultSettings();
        settings[kZbykKLABA].Value = "0";
        WriteSettings(Dir(), settings);
        StartWindow();
        QVERIFY(!form_->findChild<QAction*>("NZbykKLAVA")->isChecked());
        QVERIFY(form_->findChild<QToolButton*>("BSound")->isEnabled());
        QVERIFY(!form_->findChild<QToolButton*>("BNotSound")->isEnabled());
    }

    // Without a sound output the status bar says so and the item and buttons show the sound off,
    // the keys play nothing; switching it on again, here or from the settings, is refused the
    // same way. The stored switch stays as the user set it.
    void noSoundOutputShowsTheSoundOff() {
        PrepareDictionary(false, "");
        WriteBytes(Path("звуки/81.wav"), TaggedWav("81"));
        desktop_->noSoundOutput = true;
        WriteBytes(Path("несохраненые/Новый.txt"), "текст");  // the start has that to tell too
        StartWindow();                                        // the stored switch is on
        auto* item = form_->findChild<QAction*>("NZbykKLAVA");
        auto* on = form_->findChild<QToolButton*>("BSound");
        auto* off = form_->findChild<QToolButton*>("BNotSound");
        auto* notice = form_->findChild<QLabel*>("Panel4");
        QTRY_VERIFY(!item->isChecked());
        QVERIFY(on->isEnabled() && !off->isEnabled());
        QCOMPARE(notice->text(), U("Несохранённые документы прошлых сеансов: 1 (Файл → Открыть) · "
                                   "Звук клавиш недоступен"));
        QVERIFY(notice->isVisibleTo(form_.get()));
        Key(Qt::Key_Q);
        QVERIFY(desktop_->sounds.empty());

        const auto switchOn = [&](const std::function<void()>& how) {
            form_->ShowNotice({});
            how();
            QVERIFY(!item->isChecked() && on->isEnabled() && !off->isEnabled());
            QCOMPARE(notice->text(), U("Звук клавиш недоступен"));
        };
        switchOn([&] { item->trigger(); });
        switchOn([&] { on->click(); });
        switchOn([&] { form_->ApplySettings(DefaultSettings(), TForm1::SettingsSource::Dialog); });
        Key(Qt::Key_Q);
        QVERIFY(desktop_->sounds.empty());
        QCOMPARE(ReadSettings(Dir(), true)[kZbykKLABA].Value, std::string("1"));
    }

    // A notice about an action goes at the next action of its kind, or after a while; a
    // standing notice (no sound output) is shown beside it all along.
    void noticesGoAtTheNextActionOfTheirKindOrAfterAWhile() {
        PrepareDictionary(false, "");
        desktop_->noSoundOutput = true;
        StartWindow();
        auto* notice = form_->findChild<QLabel*>("Panel4");
        auto* timer = form_->findChild<QTimer*>("TimerNotice");
        const QString noSound = U("Звук клавиш недоступен");
        QTRY_COMPARE(notice->text(), noSound);

        Type("日");
        dialogs_->AnswerSaveFile(Path("a.txt"));  // as Windows-1251, which cannot hold it
        form_->N5Click();
        QCOMPARE(notice->text(),
                 U("Документ сохранён в UTF-8: в нём есть знаки, которых нет в Windows-1251 · ") +
                     noSound);
        WriteBytes(Path("b.txt"), Cp("текст"));
        dialogs_->AnswerOpenFile(Path("b.txt"));
        form_->N3Click();
        QCOMPARE(notice->text(), noSound);

        timer->setInterval(1);
        form_->Notice(TForm1::NoticeKind::Learning, U("Выученное для словаря «Общий» забыто"));
        QCOMPARE(notice->text(), U("Выученное для словаря «Общий» забыто · ") + noSound);
        form_->Notice(TForm1::NoticeKind::Search, {});  // another kind's action leaves it
        QVERIFY(notice->text().startsWith(U("Выученное")));
        QSignalSpy expired(timer, &QTimer::timeout);
        QVERIFY(expired.wait());
        QCOMPARE(notice->text(), noSound);
    }

    // Every menu title and every item of a menu has an Alt+letter; none of one menu shares its
    // key with another of the same menu (Ф and A are one key), and no title takes a key that a
    // hotkey or the find bar's fields have. A title moved off a hotkey's key comes back when
    // the key is free again.
    void menusHaveTheirOwnAltLetters_data() {
        QTest::addColumn<QByteArray>("keyTable");  // added to the settings file's key table
        QTest::addColumn<QString>("addWordKey");
        QTest::newRow("as installed") << QByteArray() << "F5";
        QTest::newRow("a hotkey on the key of Ф") << QByteArray("A-65|") << "A";
        QTest::newRow("a hotkey on the key of С") << QByteArray("C-67|") << "C";
    }
    void menusHaveTheirOwnAltLetters() {
        QFETCH(QByteArray, keyTable);
        QFETCH(QString, addWordKey);
        PrepareDictionary(false, "");
        ProgramSettings settings = DefaultSettings();
        settings[kKeyAddClovar].Value = addWordKey.toStdString();
        WriteSettings(Dir(), settings);
        {
            std::ifstream in(Path("configP.ini").toStdString(), std::ios::binary);
            std::string file{std::istreambuf_iterator<char>(in), {}};
            file.insert(file.rfind('|') + 1, keyTable.toStdString());  // the table's last pair
            WriteBytes(Path("configP.ini"), file);
        }
        StartWindow();
        const std::uint16_t hotkey = form_->State().KeyAddWord;
        QVERIFY(hotkey != 0);

        // The key a caption's mnemonic is typed with, 0 when it has none.
        const auto keyOf = [](const QString& text) { return MnemonicKey(ToCp1251(text).bytes); };
        const auto check = [&](const QList<QAction*>& actions, const QString& where,
                               std::vector<std::uint16_t> taken) {
            for (QAction* a : actions) {
                if (a->isSeparator()) continue;
                const std::uint16_t key = keyOf(a->text());
                QVERIFY2(key != 0, qPrintable(where + ": " + a->text()));
                QVERIFY2(std::find(taken.begin(), taken.end(), key) == taken.end(),
                         qPrintable(where + ": " + a->text()));
                taken.push_back(key);
            }
        };
        std::vector<std::uint16_t> others = {hotkey};
        for (QLabel* label : form_->findChildren<QLabel*>()) {
            if (label->buddy()) others.push_back(keyOf(label->text()));
        }
        QCOMPARE(others.size(), std::size_t(3));  // the find bar's two fields
        QMenuBar* bar = form_->menuBar();
        check(bar->actions(), "bar", others);
        for (QAction* title : bar->actions()) check(title->menu()->actions(), title->text(), {});

        // Alt and the title's letter opens its menu, as the user types it.
        for (QAction* title : bar->actions()) {
            const QKeySequence alt = QKeySequence::mnemonic(title->text());
            const QString letter = QString(QChar(alt[0].key())).toLower();
            for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
                QTest::sendKeyEvent(action, form_.get(), alt[0].key(), letter, Qt::AltModifier);
            }
            QTRY_COMPARE(QApplication::activePopupWidget(), title->menu());
            title->menu()->hide();
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        // The hotkey's key back: the title is as built.
        form_->ApplySettings(DefaultSettings(), TForm1::SettingsSource::Dialog);
        QCOMPARE(bar->actions().first()->text(), U("&Файл"));
        QCOMPARE(bar->actions().last()->text(), U("&Справка"));
    }

    // A button shares its item's command even when the item was disabled while the bar was
    // built: enabling the item later brings the button to life.
    void toolButtonsShareTheirItemsCommands() {
        PrepareDictionary(false, "");
        StartWindow();
        QAction* sound = form_->findChild<QAction*>("NZbykKLAVA");
        auto* button = form_->findChild<QToolButton*>("BSound");
        QVERIFY(!button->isEnabled());
        QSignalSpy triggered(sound, &QAction::triggered);
        sound->setEnabled(true);
        button->setEnabled(true);
        button->click();
        QCOMPARE(triggered.count(), 1);
        form_->findChild<QToolButton*>("BClovar")->click();  // N18: the mode goes on
        QVERIFY(form_->State().DictionaryModeOn);
    }

    // Every path that writes a status panel leaves it as wide as its text and 10 pixels.
    void panelsFitTheirTextOnEveryPath_data() {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"start", "dictionary chosen with the mode off", "F8 on and off",
              "autosave switched on", "no dictionaries, declined", "word added with the key"}) {
            QTest::newRow(path) << QString::fromUtf8(path);
        }
    }
    void panelsFitTheirTextOnEveryPath() {
        QFETCH(QString, path);
        if (path == "no dictionaries, declined") {
            dialogs_->AnswerMessage(MessageResult::Cancel);
        } else {
            PrepareDictionary(path == "word added with the key", "слово\r\n");
        }
        StartWindow();
        if (path == "dictionary chosen with the mode off") {
            form_->findChild<QAction*>("n1")->trigger();
        } else if (path == "F8 on and off") {
            form_->N18Click();
            form_->N18Click();
        } else if (path == "autosave switched on") {
            ProgramSettings settings = DefaultSettings();
            settings[kSavePeriod].Value = "5";
            form_->ApplySettings(settings, TForm1::SettingsSource::Dialog);
        } else if (path == "no dictionaries, declined") {
            dialogs_->AnswerMessage(MessageResult::Cancel);
            form_->N18Click();
        } else if (path == "word added with the key") {
            Type("кот");
            Key(Qt::Key_F5);
        }
        for (QLabel* panel : form_->findChild<QStatusBar*>()->findChildren<QLabel*>()) {
            // The keys saved and the typist's figures give way when the window is narrow; their
            // tooltips hold them whole.
            if (panel->objectName() == "Panel5" || panel->objectName() == "Panel6") {
                QCOMPARE(panel->toolTip(), panel->text());
                continue;
            }
            if (panel->isHidden()) continue;
            QVERIFY2(panel->width() == panel->fontMetrics().horizontalAdvance(panel->text()) + 10 +
                                           2 * panel->frameWidth(),
                     qPrintable(panel->objectName() + ": " + panel->text()));
        }
    }

    // A hand-edited catalogue entry naming a file outside "словари" (here the settings file) is
    // refused like a path that climbs out: no word list is ever written over it.
    void wordFileOutsideTheDictionariesFolderIsRefused() {
        PrepareDictionary(true, "слово\r\n");
        WriteBytes(Path("словари/config.ini"), Cp("0|Conf|configP.ini|1|\r\n"));
        std::ifstream in(Path("configP.ini").toStdString(), std::ios::binary);
        const std::string settings((std::istreambuf_iterator<char>(in)), {});
        StartWindow();
        QVERIFY(!dialogs_->messages.empty());
        QVERIFY2(dialogs_->messages.front().text.startsWith(U("Недопустимый путь к файлу")),
                 qPrintable(dialogs_->messages.front().text));
        Type("кот");
        Key(Qt::Key_F5);
        form_->close();
        form_.reset();
        std::ifstream again(Path("configP.ini").toStdString(), std::ios::binary);
        QCOMPARE(std::string((std::istreambuf_iterator<char>(again)), {}), settings);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
