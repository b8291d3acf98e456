// The tool bar's pictures in one style: each drawn in the palette's text colour, so a light and
// a dark theme both show them, and no two alike, so Save and Save as, or a switch and its "off",
// are told apart at a glance.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

constexpr int kSide = 32;  // the tool bar's picture size

QImage Picture(QToolButton* button, QIcon::Mode mode = QIcon::Normal) {
    return button->icon()
        .pixmap(QSize(kSide, kSide), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

bool Solid(QRgb pixel) {
    return qAlpha(pixel) >= 128;
}

// The share of the pictures' solid pixels that only one of them has.
double Difference(const QImage& a, const QImage& b) {
    int either = 0, one = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool inA = Solid(a.pixel(x, y)), inB = Solid(b.pixel(x, y));
            either += inA || inB;
            one += inA != inB;
        }
    }
    return either ? double(one) / either : 0;
}

QPalette Themed(QColor window, QColor text, QColor disabledText) {
    QPalette palette(text, window);  // button text and window, the rest derived
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return palette;
}

}  // namespace

class ToolBarTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QPalette original_;

    // The window's own buttons, not the overflow arrow Qt adds.
    QList<QToolButton*> Buttons() {
        QList<QToolButton*> buttons;
        for (QToolButton* b :
             form_->findChild<QToolBar*>("sToolBar1")->findChildren<QToolButton*>()) {
            if (!b->objectName().startsWith("qt_")) buttons << b;
        }
        return buttons;
    }
    QToolButton* Button(const char* name) { return form_->findChild<QToolButton*>(name); }

  private slots:
    void initTestCase() {
        // The theme the project installs, where a desktop session finds it.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        original_ = QApplication::palette();
    }
    void init() {
        SetUpWindowFixture();
        PrepareDictionary(false, "слово\r\n");
    }
    void cleanup() {
        TearDownWindowFixture();
        QApplication::setPalette(original_);
    }

    // Switched while the program runs, the theme repaints every picture in its text colour; a
    // disabled button's in its disabled text colour.
    void picturesTakeThePalettesTextColour_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << Themed(QColor(0xf6, 0xf5, 0xf4), QColor(0x2e, 0x34, 0x36),
                                         QColor(0xa0, 0xa4, 0xa6));
        QTest::newRow("dark") << Themed(QColor(0x30, 0x30, 0x30), QColor(0xee, 0xee, 0xec),
                                        QColor(0x70, 0x70, 0x70));
    }
    void picturesTakeThePalettesTextColour() {
        QFETCH(QPalette, palette);
        StartWindow();
        QApplication::setPalette(palette);
        const QList<QToolButton*> buttons = Buttons();
        QCOMPARE(buttons.size(), 19);
        for (QToolButton* button : buttons) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QColor wanted =
                    palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal,
                                  QPalette::ButtonText);
                const QImage picture = Picture(button, mode);
                int solid = 0;
                for (int y = 0; y < kSide; ++y) {
                    for (int x = 0; x < kSide; ++x) {
                        const QRgb pixel = picture.pixel(x, y);
                        if (!Solid(pixel)) continue;
                        ++solid;
                        const QColor seen(pixel);
                        QVERIFY2(qAbs(seen.red() - wanted.red()) <= 8 &&
                                     qAbs(seen.green() - wanted.green()) <= 8 &&
                                     qAbs(seen.blue() - wanted.blue()) <= 8,
                                 qPrintable(button->objectName() + " " + seen.name()));
                    }
                }
                QVERIFY2(solid > kSide * kSide / 10, qPrintable(button->objectName()));
            }
        }
    }

    // Every two buttons differ in a good part of their pictures (Save and Save as of the themes'
    // full-colour sets differ in less than 1 %).
    void noTwoPicturesAlike() {
        StartWindow();
        const QList<QToolButton*> buttons = Buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            for (int j = i + 1; j < buttons.size(); ++j) {
                const double difference = Difference(Picture(buttons[i]), Picture(buttons[j]));
                QVERIFY2(difference > 0.2,
                         qPrintable(buttons[i]->objectName() + " " + buttons[j]->objectName() +
                                    " " + QString::number(difference)));
            }
        }
    }

    // On a desktop without the theme the theme's buttons say their hints in words; the program's
    // own pictures stay.
    void withoutTheThemeButtonsSayTheirHints() {
        const QStringList paths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({});
        StartWindow();
        QIcon::setThemeSearchPaths(paths);
        QCOMPARE(Button("BCut")->text(), U("Вырезать"));
        QCOMPARE(Button("BCut")->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QVERIFY(!Button("BSaveAs")->icon().isNull());
        QVERIFY(Button("BSaveAs")->text().isEmpty() ||
                Button("BSaveAs")->toolButtonStyle() == Qt::ToolButtonIconOnly);
    }
};

QTEST_MAIN(ToolBarTest)
#include "toolbar_test.moc"
