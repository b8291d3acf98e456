// What a screen reader learns from the main window: every control it can reach has a name, the
// tool buttons say their hints, the completion popup's rows give their words. That the reader
// follows the selection through the words is seen on the real bus (tests/e2e/accessibility_e2e).
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QSizeGrip>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "editor/completion_popup.h"
#include "platform/text_codec.h"
#include "tests/fakes/main_window_fixture.h"

using namespace velaris;

namespace {

QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

class AccessibilityTest : public QObject, MainWindowFixture {
    Q_OBJECT

    CompletionPopup* List() { return form_->findChild<CompletionPopup*>("ListBox1"); }

  private slots:
    void init() { SetUpWindowFixture(); }
    void cleanup() { TearDownWindowFixture(); }

    // In each state the window is seen in, whatever can be focused or clicked has a name.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("keyboard and popup") << "popup";
        QTest::newRow("find bar") << "find";
        QTest::newRow("narrow window") << "narrow";
    }
    void everyControlHasAName() {
        QFETCH(QString, state);
        PrepareDictionary(true, "пример\r\nпривет\r\n");
        StartWindow();
        if (state == "popup") {
            Type("пр");
            QVERIFY(List()->isVisible());
        } else if (state == "find") {
            form_->findChild<QAction*>("NFind")->trigger();
        } else {
            form_->resize(200, form_->height());  // the tool bar's and menu's overflow buttons
        }
        QTest::qWait(0);
        if (state == "narrow") {
            QVERIFY(form_->findChild<QToolButton*>("qt_toolbar_ext_button")->isVisible());
        }
        int checked = 0;
        for (QWidget* control : form_->findChildren<QWidget*>()) {
            const bool reachable = (control->focusPolicy() & Qt::TabFocus) ||
                                   qobject_cast<QAbstractButton*>(control) ||
                                   qobject_cast<QAbstractSlider*>(control) ||
                                   qobject_cast<QSizeGrip*>(control);
            if (!reachable || !control->isVisible() || control->focusProxy()) continue;
            ++checked;
            QVERIFY2(!NameOf(control).isEmpty(),
                     qPrintable(control->objectName() + " " + control->metaObject()->className()));
        }
        QVERIFY(checked > 0);
    }

    // A tool button is named by its hint; the space bar, which shows no caption, by what it is.
    void buttonsWithoutCaptionsAreNamed() {
        PrepareDictionary(false, "слово\r\n");
        StartWindow();
        const QList<QToolButton*> buttons =
            form_->findChild<QToolBar*>("sToolBar1")->findChildren<QToolButton*>();
        QVERIFY(buttons.size() > 10);
        for (QToolButton* button : buttons) {
            const QString expected =
                button->toolTip().isEmpty() ? NameOf(button) : button->toolTip();
            QVERIFY2(!expected.isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(NameOf(button), expected);
        }
        QCOMPARE(NameOf(form_->findChild<QToolButton*>("VKPROBEL")), U("Пробел"));
    }

    // The popup's rows give their words, and refilled on the next letter, the new ones.
    void popupItemsGiveTheirWords() {
        PrepareDictionary(true, "пример\r\nпривет\r\nпроба\r\nпуть\r\n");
        StartWindow();
        Type("п");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
        QCOMPARE(list->childCount(), List()->count());
        Type("ри");
        QStringList words, names;
        for (int i = 0; i < List()->count(); ++i) words << List()->Word(i);
        for (int i = 0; i < list->childCount(); ++i) {
            names << list->child(i)->text(QAccessible::Name);
        }
        QVERIFY(words.contains(U("Привет")));
        QCOMPARE(names, words);
        QVERIFY(!NameOf(List()).isEmpty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
