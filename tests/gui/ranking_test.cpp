// The popup's ranked order as a typist meets it: learned from typing and taken words, kept
// across a restart, switched to list order at once, forgotten on request, learned from a file.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "core/dictionary/word_ranking.h"
#include "editor/completion_popup.h"
#include "platform/program_options.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

namespace velaris {

class RankingTest : public QObject, public MainWindowFixture {
    Q_OBJECT

    QString FirstOffered() {
        const CompletionPopup& popup = form_->Popup();
        return popup.isVisible() && popup.count() > 0 ? popup.Word(0) : QString();
    }
    QString SavedPanel() { return form_->findChild<QLabel*>("Panel5")->text(); }
    QString Notice() { return form_->findChild<QLabel*>("Panel4")->text(); }
    void StartWithWords() {
        PrepareDictionary(true, "прага\r\nпример\r\nпривет\r\nпростой\r\n");
        StartWindow();
    }

    static std::string ReadBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    void typedAndTakenWordsComeFirstAndOutliveARestart() {
        StartWithWords();
        Type(U("пр"));
        QCOMPARE(FirstOffered(), U("Прага"));  // nothing learned: list order
        Type(U("имер "));
        Type(U("пр"));
        QCOMPARE(FirstOffered(), U("пример"));
        Type(U("ос"));
        Key(Qt::Key_Down);
        QCOMPARE(form_->Popup().Word(form_->Popup().currentRow()), U("простой"));
        Key(Qt::Key_Return);
        QCOMPARE(Text(), U("Пример простой "));
        // 15 characters, the taken word's space among them, for 7 + (4 letters, Down, Enter) keys.
        QCOMPARE(SavedPanel(), U("Сэкономлено нажатий: 13 %"));

        dialogs_->AnswerMessage(MessageResult::No);  // the document is not kept
        QVERIFY(form_->close());
        QVERIFY(QFile::exists(Path("словари/Общий.txt.learned")));
        form_.reset();
        StartWindow();
        Type(U("пр"));
        QCOMPARE(FirstOffered(), U("Простой"));  // the latest, with the typed capital
    }

    // Words typed before text already there teach as the same words typed at its end: the
    // word a space ends is the one left of the caret, not that run together with what follows.
    void wordsTypedBeforeExistingTextAreLearned() {
        StartWithWords();
        WriteBytes(Path("документ.txt"), Cp("начало"));
        dialogs_->AnswerOpenFile(Path("документ.txt"));
        form_->N3Click();
        Memo()->moveCursor(QTextCursor::Start);
        Type(U("привет пример "));
        QCOMPARE(Text(), U("привет пример начало"));
        dialogs_->AnswerMessage(MessageResult::No);  // the document is not kept
        QVERIFY(form_->close());
        QVERIFY(QFile::exists(Path("словари/Общий.txt.learned")));
        WordRanking learned;
        learned.ReadLearned(ReadBytes(Path("словари/Общий.txt.learned")));
        const std::string text = learned.LearnedText();
        for (const char* word : {"привет", "пример"}) {
            QVERIFY2(text.find(Cp(std::string("w\t") + word + "\t")) != std::string::npos, word);
        }
        QVERIFY(text.find("\np\t") != std::string::npos);  // the pair of them too
    }

    void listOrderAtOnceAndForgettingAsksFirst() {
        StartWithWords();
        Type(U("привет пр"));
        QCOMPARE(FirstOffered(), U("привет"));
        form_->ApplyOptions({false, true});
        Type(U("и"));
        QCOMPARE(FirstOffered(), U("привет"));  // "при": list order starts there as well
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        Type(U("р"));
        QCOMPARE(FirstOffered(), U("прага"));
        form_->ApplyOptions({true, true});

        dialogs_->AnswerMessage(MessageResult::Cancel);
        form_->NForgetClick();
        Type(U("о"));
        Key(Qt::Key_Backspace);
        QCOMPARE(FirstOffered(), U("привет"));
        dialogs_->AnswerMessage(MessageResult::Ok);
        form_->NForgetClick();
        Type(U("о"));
        Key(Qt::Key_Backspace);
        QCOMPARE(FirstOffered(), U("прага"));
    }

    void learnsFromATextFileAndOptionsPersist() {
        StartWithWords();
        WriteBytes(Path("книга.txt"), "Простой, простой и простой текст.");  // UTF-8
        dialogs_->AnswerOpenFile(Path("книга.txt"));
        form_->NLearnTextClick();
        QCOMPARE(Notice(), U("Текст «книга.txt» выучен (слов из словаря: 3 из 5)"));
        Type(U("пр"));
        QCOMPARE(FirstOffered(), U("Простой"));
        // A text with no word of the dictionary teaches nothing, and says so.
        WriteBytes(Path("чужое.txt"), "Qwerty zzzz фывапролдж.");
        dialogs_->AnswerOpenFile(Path("чужое.txt"));
        form_->NLearnTextClick();
        QCOMPARE(Notice(), U("В тексте «чужое.txt» нет слов активного словаря: подсказка ничему "
                             "не научилась"));

        WriteProgramOptions(Dir(), {false, false});
        QCOMPARE(ReadProgramOptions(Dir()), (ProgramOptions{false, false}));
        QVERIFY(QFile::exists(Path("velaris2.ini")));
    }
};

}  // namespace velaris

QTEST_MAIN(velaris::RankingTest)
#include "ranking_test.moc"
