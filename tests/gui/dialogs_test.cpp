// The splash, the About box and the help pages beside the program.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTimer>
#include <QtTest>

#include "core/version.h"
#include "dialogs/link_label.h"
#include "dialogs/t_about_box.h"
#include "dialogs/t_logo.h"
#include "tests/fakes/recording_desktop.h"

namespace velaris {

namespace {

// The splash shows whatever the desktop answers; a neutral name keeps the checks readable.
const QString kOwner = QStringLiteral("Наборщик");

}  // namespace

// Each case builds what it needs and lets it go at the end. A case that needs a desktop makes its
// own RecordingDesktop, which gives the splash its owner name and records the URLs the About box
// asks it to open.
class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // The splash must be a frameless 600 by 300 window centred on the primary screen's free area.
    // Its image fills the whole window and scales a 900 by 600 pixmap down to two thirds in each
    // direction.
    void SplashIsFramelessLogoCentredOnTheDesktop() {
        RecordingDesktop desktop;
        desktop.owner = kOwner;
        TLogo splash(desktop);

        QCOMPARE(splash.objectName(), QStringLiteral("TLogo"));
        QCOMPARE(splash.size(), QSize(600, 300));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(splash.geometry().center(), desk.center());

        QCOMPARE(splash.Image1->geometry(), splash.rect());
        QVERIFY(splash.Image1->hasScaledContents());
        QCOMPARE(splash.Image1->pixmap().size(), QSize(900, 600));
    }

    // The texts sit at fixed pixel places: all three at x = 336, stacked at y = 136, 157 and 182.
    // The organization label keeps its prefix with nothing after it. The credit has two lines, and
    // the second starts with a space and ends with the year.
    void SplashNamesTheOwnerAndTheEmptyOrganization() {
        RecordingDesktop desktop;
        desktop.owner = kOwner;
        TLogo splash(desktop);

        QCOMPARE(splash.Label1->text(), QStringLiteral("Пользователь: ") + kOwner);
        QCOMPARE(splash.Label2->text(), QStringLiteral("Организация: "));
        QCOMPARE(splash.Label1->pos(), QPoint(336, 136));
        QCOMPARE(splash.Label2->pos(), QPoint(336, 157));
        QCOMPARE(splash.sLabelFX1->pos(), QPoint(336, 182));
        QCOMPARE(splash.Label1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(splash.Label1->font().pixelSize(), 11);

        const QStringList credit = splash.sLabelFX1->text().split(QLatin1Char('\n'));
        QCOMPARE(credit.size(), 2);
        QVERIFY(credit[0].contains(QStringLiteral("Веларис 2")));
        QVERIFY(credit[1].startsWith(QLatin1Char(' ')));
        QVERIFY(credit[1].endsWith(QStringLiteral("2009")));
    }

    // The second constructor argument is the interval in milliseconds; 50 keeps the wait short,
    // and the last check shows the default is 5000. The timer is single-shot and starts only on
    // show(), so a splash that is built but never shown never hides itself. The spy is made after
    // show(), and that is enough because the timeout comes from the event loop that wait() runs.
    void SplashTimerStartsWhenShownAndHidesIt() {
        RecordingDesktop desktop;
        desktop.owner = kOwner;
        TLogo splash(desktop, 50);
        QVERIFY(splash.Timer1->isSingleShot());
        QVERIFY(!splash.Timer1->isActive());

        splash.show();
        QVERIFY(splash.Timer1->isActive());
        QSignalSpy timeout(splash.Timer1, &QTimer::timeout);
        QVERIFY(timeout.wait(5000));
        QVERIFY(splash.isHidden());
        QVERIFY(!splash.Timer1->isActive());

        QCOMPARE(TLogo(desktop).Timer1->interval(), 5000);
    }

    // ShowSplashAndWait blocks until the splash is hidden. With a 50 ms interval, a return that
    // did not wait for the timer would come well under the 45 ms floor checked below.
    void ShowSplashAndWaitReturnsOnceTheSplashIsGone() {
        RecordingDesktop desktop;
        desktop.owner = kOwner;
        TLogo splash(desktop, 50);
        QElapsedTimer clock;
        clock.start();

        ShowSplashAndWait(splash);

        QVERIFY(splash.isHidden());
        QVERIFY(!splash.Timer1->isActive());
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 45);
    }

    // A click or a key ends the five seconds at once, and the start goes on.
    void SplashEndsAtAClickOrAKey() {
        // Both passes share one desktop and use the default five-second interval. A return in
        // under 2000 ms therefore shows that the click or the key ended the splash, not the timer.
        RecordingDesktop desktop;
        for (const bool click : {true, false}) {
            TLogo splash(desktop);
            // A zero-delay single shot runs only once ShowSplashAndWait has entered its event
            // loop, so the click or Escape reaches a splash that is already shown.
            QTimer::singleShot(0, &splash, [&splash, click] {
                if (click) {
                    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(100, 100));
                } else {
                    QTest::keyClick(&splash, Qt::Key_Escape);
                }
            });
            QElapsedTimer clock;
            clock.start();
            ShowSplashAndWait(splash);
            QVERIFY(splash.isHidden());
            QVERIFY(!splash.Timer1->isActive());
            QVERIFY(clock.elapsed() < 2000);
        }
    }

    // The box is a child of a local main window, so it is deleted with that window when the case
    // ends. Its label texts are gathered from every QLabel child, so their order does not matter.
    // Centring is allowed a Manhattan error of 2 pixels to cover the rounding of odd sizes.
    void AboutBoxIsANonModalToolWindowOnTop() {
        RecordingDesktop desktop;
        QWidget mainWindow;
        auto* box = new TAboutBox(desktop, &mainWindow);

        QCOMPARE(box->objectName(), QStringLiteral("TAboutBox"));
        QCOMPARE(box->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(box->windowType(), Qt::Tool);
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!box->isModal());
        QVERIFY(box->OKButton->isDefault());
        QCOMPARE(box->OKButton->text(), QStringLiteral("OK"));

        const QStringList texts = [&] {
            QStringList all;
            for (const QLabel* label : box->findChildren<QLabel*>()) all.append(label->text());
            return all;
        }();
        QVERIFY(texts.contains(QStringLiteral("Веларис 2")));
        QVERIFY(texts.contains(QStringLiteral("Версия ") + QString::fromUtf8(kVersion)));
        QVERIFY(texts.contains(QStringLiteral("Программист: ")));
        QVERIFY(texts.contains(QStringLiteral("Сайт фирмы:")));

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY((box->geometry().center() - screen.center()).manhattanLength() <= 2);
    }

    // QPointer becomes null if the box is deleted, so the last check shows that OK only hides it.
    // Clicking Label1 and then Label2 must reach the desktop in that order, one URL per click.
    void AboutBoxLinksOpenTheirPagesAndOkOnlyHides() {
        RecordingDesktop desktop;
        QWidget mainWindow;
        QPointer<TAboutBox> box = new TAboutBox(desktop, &mainWindow);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));

        QTest::mouseClick(box->Label1, Qt::LeftButton);
        QTest::mouseClick(box->Label2, Qt::LeftButton);
        QCOMPARE(desktop.urls, (std::vector<QUrl>{TAboutBox::ProgrammerUrl, TAboutBox::StudioUrl}));
        QCOMPARE(TAboutBox::StudioUrl.host(), QStringLiteral("velaris2.example"));

        QTest::mouseClick(box->OKButton, Qt::LeftButton);
        QVERIFY(box->isHidden());
        QVERIFY(!box.isNull());
    }

    // Return on the second box is expected to act as its default OK button. QTRY_VERIFY polls
    // because the hide may come through the event loop, and the first box must stay visible.
    void TwoAboutBoxesCanBeOpenAtOnce() {
        RecordingDesktop desktop;
        QWidget mainWindow;
        auto* first = new TAboutBox(desktop, &mainWindow);
        auto* second = new TAboutBox(desktop, &mainWindow);
        first->show();
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QVERIFY(QTest::qWaitForWindowExposed(second));

        QTest::keyClick(second, Qt::Key_Return);
        QTRY_VERIFY(second->isHidden());
        QVERIFY(first->isVisible());
    }

    // Three pages are read from the help folder beside the test program. Each must decode as UTF-8
    // without error, declare that charset and have a non-empty title. Every href ending in .htm,
    // minus any fragment, must name an existing file, and together the links must reach all three
    // pages.
    void HelpPagesLieBesideTheProgramAndLinkToEachOther() {
        const QDir help(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
        const QRegularExpression title(QStringLiteral("<title>[^<]+</title>"));
        const QRegularExpression link(QStringLiteral("href=\"([^\"#]+\\.htm)\""));
        QSet<QString> linked;
        for (const QString& name :
             {QStringLiteral("overview.htm"), QStringLiteral("22.htm"), QStringLiteral("3.htm")}) {
            QFile page(help.filePath(name));
            QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
            const QByteArray bytes = page.readAll();
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(bytes);
            QVERIFY2(!utf8.hasError(), qPrintable(name));
            QVERIFY2(text.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(name));
            QVERIFY2(title.match(text).hasMatch(), qPrintable(name));
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(help.exists(target), qPrintable(name + QStringLiteral(" → ") + target));
                linked.insert(target);
            }
        }
        QVERIFY(linked.contains(QStringLiteral("22.htm")));
        QVERIFY(linked.contains(QStringLiteral("3.htm")));
        QVERIFY(linked.contains(QStringLiteral("overview.htm")));
    }

    // Help describes the program as it is: nothing about parts that are not there yet. Each
    // such part, once built, takes its words off this list.
    void HelpPromisesNothingMissing() {
        // Every .htm page is lowercased before the search, so a phrase counts whatever its letter
        // case. A failure names both the page and the phrase found.
        const QDir help(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
        const QStringList notYet = {"появятся", "недоступны", "в этой версии"};
        for (const QString& name : help.entryList({"*.htm"})) {
            QFile page(help.filePath(name));
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(page.readAll()).toLower();
            for (const QString& words : notYet) {
                QVERIFY2(!text.contains(words.toLower()), qPrintable(name + ": " + words));
            }
        }
    }
};

}  // namespace velaris

// QTEST_MAIN creates the application object that widgets need and runs each private slot of
// DialogsTest in turn.
QTEST_MAIN(velaris::DialogsTest)
#include "dialogs_test.moc"
