// Two copies of the program on one program folder, as a user gets them by starting it twice: the
// second says so, and each copy's saves keep what the other saved meanwhile (played here by
// writing the files directly, as the other copy's saves would).
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "core/settings/settings.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QLabel* Panel(TForm1& form, int i) {
    return form.findChild<QLabel*>(QString("Panel%1").arg(i));
}

}  // namespace

class CopiesTest : public QObject, MainWindowFixture {
    Q_OBJECT

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    // Said once, in the notice panel of the copy that came second; nothing else differs.
    void aSecondCopySaysSo() {
        PrepareDictionary(true, "кот\r\n");
        StartWindow();
        QVERIFY(!Panel(*form_, 4)->isVisibleTo(form_.get()));
        {
            TForm1 second(Dir(), *dialogs_, *desktop_);
            QCOMPARE(Panel(second, 4)->text(),
                     U("Программа уже запущена: словари объединяются при сохранении"));
            QVERIFY(Panel(second, 4)->isVisibleTo(&second));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(Panel(second, i)->text(), Panel(*form_, i)->text());
            QVERIFY(dialogs_->messages.empty());
            QVERIFY(!Panel(*form_, 4)->isVisibleTo(form_.get()));
        }
        // Both gone: a copy started now is alone again.
        form_.reset();
        StartWindow();
        QVERIFY(!Panel(*form_, 4)->isVisibleTo(form_.get()));
    }

    // The settings and the catalogue another copy stored stay as it stored them when this copy
    // closes having changed neither; the word this copy added with the key joins the words the
    // other copy saved.
    void aCloseKeepsWhatTheOtherCopySaved() {
        PrepareDictionary(true, "кот\r\n");
        StartWindow();
        Type("сом");
        Key(Qt::Key_F5);

        ProgramSettings other = DefaultSettings();
        other[kSavePeriod].Value = "9";
        WriteSettings(Dir(), other);
        const std::string settings = ReadFile(Path("configP.ini"));
        const std::string catalogue =
            Cp("0|Общий|словари\\Общий.txt|1|\r\n1|Второй|словари\\Второй.txt|0|\r\n"
               "2|Третий|словари\\Третий.txt|0|\r\n");
        WriteBytes(Path("словари/config.ini"), catalogue);
        WriteBytes(Path("словари/Общий.txt"), Cp("ёж\r\nкот\r\n"));

        dialogs_->AnswerMessage(MessageResult::No);  // the typed document is not kept
        QVERIFY(form_->close());
        QCOMPARE(ReadFile(Path("configP.ini")), settings);
        QCOMPARE(ReadFile(Path("словари/config.ini")), catalogue);
        QCOMPARE(ReadFile(Path("словари/Общий.txt")), Cp("ёж\r\nкот\r\nсом\r\n"));
    }
};

QTEST_MAIN(CopiesTest)
#include "copies_test.moc"
