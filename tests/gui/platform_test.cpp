/*
 * Tests the platform layer in one Qt Test class: key-code mapping, conversion between QString and
 * single-byte text with placeholder bytes, colour and font translation, the application's
 * top-level error handler, and the Qt-backed message, file, font and input dialogs. It also covers
 * the desktop services (account owner name, help window, URL opening) and the scripted fake
 * dialogs that other tests use. Modal dialogs block in exec(), so each dialog test first calls
 * WhenModalOpens to queue an answer, then makes the blocking call. The answer runs inside that
 * nested event loop. Application holds the current Dialogs, which cleanup() resets after every
 * test function.
 */
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/settings/font_text.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "platform/application.h"
#include "platform/font_mapping.h"
#include "platform/key_codes.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialogs.h"
#include "platform/text_codec.h"
#include "tests/fakes/scripted_dialogs.h"

// Registers the enums and FontDescription with the meta-type system so they can serve as QTest
// data columns and be read back by QFETCH.
Q_DECLARE_METATYPE(velaris::MessageType)
Q_DECLARE_METATYPE(velaris::MessageButtons)
Q_DECLARE_METATYPE(velaris::MessageResult)
Q_DECLARE_METATYPE(velaris::FontDescription)

namespace velaris {
namespace {

// Valid only because main() builds a velaris::Application before any test runs; the static_cast
// does no check.
Application& App() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

// Runs `answer` on the modal window of type T as soon as it is open, from inside the exec() the
// code under test is blocked in. A `context` ends the wait with it when no such window comes.
template <typename T>
void WhenModalOpens(std::function<void(T*)> answer, QObject* context = nullptr) {
    // The optional parent decides how long the timer lives. With no context, the timer is deleted
    // only after the modal appears. With a context, the timer goes away when the context does,
    // even if no window ever opened.
    auto* timer = new QTimer(context);
    // A zero interval makes the timer fire on every pass of whatever event loop is running,
    // including the nested exec() of the dialog being waited for. That is how the answer reaches a
    // call that is still blocked.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // The cast fails while no modal is up or while another type of modal is on top, so an
        // outer dialog's timer keeps polling until its own window type is active again.
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal) return;
        // Stopping before answer() runs keeps the timer from firing again if the answer opens
        // another nested loop, for example by clicking a button that shows a second dialog.
        timer->stop();
        // deleteLater rather than delete, because the timer is still emitting the timeout that
        // runs this lambda.
        timer->deleteLater();
        answer(modal);
    });
    // Must be started before the blocking call, since control does not return to the test until
    // the dialog closes.
    timer->start();
}

// An error box as it stands on the screen: its width, whether its label shows all of its
// text, and the text it shows.
struct ShownBox {
    // The box's width in pixels as it is first shown, read before it is accepted.
    int width = 0;
    // True when the label is at least as tall as its text needs at its width, meaning no line is
    // cut off.
    bool whole = false;
    // The label's text as displayed, which may hold inserted break characters that the caller
    // strips.
    QString text;
};
// Registers the inspector before ShowMessage blocks. The reference captures of `shown` stay valid
// because the answer runs before ShowMessage returns.
ShownBox ShowErrorBox(const QString& text) {
    ShownBox shown;
    WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        shown.width = box->width();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // heightForWidth gives the height the wrapped text needs at the label's current width; a
        // shorter label would clip lines.
        shown.whole = label->height() >= label->heightForWidth(label->width());
        shown.text = label->text();
        box->accept();
    });
    // A temporary QtDialogs is enough, since the call is synchronous and the box is gone when it
    // returns.
    QtDialogs().ShowMessage(nullptr, MessageType::Error, text, MessageButtons::Ok);
    return shown;
}

// Returns nullptr when no direct child box has that button. Most callers click the result at once,
// so they depend on the button being there.
QPushButton* ButtonOf(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    // Only the dialog's own box: the font dialog inside keeps a hidden one of its own.
    const auto boxes =
        dialog->findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    for (QDialogButtonBox* box : boxes) {
        if (QPushButton* button = box->button(which)) return button;
    }
    return nullptr;
}

// An event handler that fails the way the program's handlers do: by throwing.
class Thrower : public QObject {
  public:
    // Runs for each QEvent::User; whatever it throws leaves event() before `finished` is counted.
    std::function<void()> onUserEvent;
    // Counts User events whose handler returned normally. It stays 0 after a throw, which is how
    // the tests see that the action was cut short.
    int finished = 0;

    // Events other than QEvent::User go to QObject as usual, so the object's ordinary Qt behaviour
    // is unchanged.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (onUserEvent) onUserEvent();
        ++finished;
        return true;
    }
};

// The event lives on the stack because sendEvent delivers synchronously and does not take
// ownership. The tests expect sendEvent to report false when the handler threw.
void SendUserEvent(QObject* to, bool* delivered = nullptr) {
    QEvent event(QEvent::User);
    const bool result = QCoreApplication::sendEvent(to, &event);
    if (delivered) *delivered = result;
}

}  // namespace

// The browser's stand-in for QDesktopServices.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Every URL handed to Open, in order.
    QList<QUrl> urls;
  public slots:
    // Called by name through QDesktopServices::setUrlHandler("https", ..., "Open"), so it must
    // stay a slot under this exact name.
    void Open(const QUrl& url) { urls.append(url); }
};

class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after each test function. Clearing the dialogs stops the Application from keeping a
    // pointer to a ScriptedDialogs that lived on that test's stack. The check fails any test that
    // left a modal window open, which would otherwise swallow the next test's WhenModalOpens.
    void cleanup() {
        App().SetDialogs(nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // --- key codes -----------------------------------------------------------------------

    void virtualKeyOfEvent_data() {
        // Each row is a key event (Qt key, modifiers, text, native scan code) and the code
        // VirtualKeyOf must return for it.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("expected");

        // Modifiers are stored as plain ints so they can be listed next to the other int columns.
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int pad = Qt::KeypadModifier;
        // Without a scan code (offscreen, synthetic events): the Qt key, then the character.
        QTest::newRow("a") << int(Qt::Key_A) << none << "a" << 0u << 65;
        // A Cyrillic Qt key on the physical A position must give 65, the same code as the Latin
        // "a" row, because the code follows the key and not the layout.
        QTest::newRow("ф on the A key") << 0x424 << none << "ф" << 0u << 65;
        QTest::newRow("q") << int(Qt::Key_Q) << none << "q" << 0u << 81;
        // An empty text still maps, here to Q's code 81, so the Qt key alone is enough even with
        // Shift held.
        QTest::newRow("Й without text") << 0x419 << shift << "" << 0u << 81;
        // Qt key 0 leaves only the text to decide, and "ю" still yields 190.
        QTest::newRow("ю only as text") << 0 << none << "ю" << 0u << 190;
        QTest::newRow(";") << int(Qt::Key_Semicolon) << none << ";" << 0u << 186;
        QTest::newRow("ж") << 0x416 << none << "ж" << 0u << 186;
        QTest::newRow("э") << 0x42D << none << "э" << 0u << 222;
        QTest::newRow("х") << 0x425 << none << "х" << 0u << 219;
        QTest::newRow("ъ") << 0x42A << none << "ъ" << 0u << 221;
        QTest::newRow("б") << 0x411 << none << "б" << 0u << 188;
        QTest::newRow("Ё") << 0x401 << shift << "Ё" << 0u << 192;
        QTest::newRow("`") << int(Qt::Key_QuoteLeft) << none << "`" << 0u << 192;
        // Shifted symbols report their base key: "(" gives 57, the same code as the digit 9 key.
        QTest::newRow("( is Shift+9") << int(Qt::Key_ParenLeft) << shift << "(" << 0u << 57;
        QTest::newRow("7") << int(Qt::Key_7) << none << "7" << 0u << 55;
        QTest::newRow("F5") << int(Qt::Key_F5) << none << "" << 0u << 116;
        QTest::newRow("F12") << int(Qt::Key_F12) << none << "" << 0u << 123;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << "" << 0u << 40;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << 0u << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << pad << "\r" << 0u << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << 0u << 27;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << 0u << 8;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << 0u << 32;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "" << 0u << 46;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << "" << 0u << 34;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << shift << "" << 0u << 16;
        // With KeypadModifier the digit 7 becomes 103 rather than 55, so the keypad and the main
        // row stay apart.
        QTest::newRow("keypad 7") << int(Qt::Key_7) << pad << "7" << 0u << 103;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << pad << "*" << 0u << 106;
        // The same asterisk gives 56 with Shift and 106 with the keypad modifier; the modifier
        // alone picks the code.
        QTest::newRow("Shift+8 *") << int(Qt::Key_Asterisk) << shift << "*" << 0u << 56;
        // Keys with no mapping give 0 rather than throwing.
        QTest::newRow("unknown") << int(Qt::Key_unknown) << none << "" << 0u << 0;
        // A character with no key on any position also gives 0.
        QTest::newRow("中 has no key") << 0x4E2D << none << "中" << 0u << 0;
        // With an XKB key code (evdev + 8) the physical key decides, whatever the layout types.
        QTest::newRow("scan Q typing й") << 0x419 << none << "й" << 24u << 81;
        // The physical "/" position gives 191 even though the Russian layout types "." there; the
        // scan code overrides the Qt key.
        QTest::newRow("scan / typing . (Russian)")
            << int(Qt::Key_Period) << none << "." << 61u << 191;
        QTest::newRow("scan Enter") << int(Qt::Key_Return) << none << "\r" << 36u << 13;
        QTest::newRow("scan right Ctrl") << int(Qt::Key_Control) << none << "" << 105u << 17;
        QTest::newRow("scan Left") << int(Qt::Key_Left) << none << "" << 113u << 37;
        QTest::newRow("scan F11") << int(Qt::Key_F11) << none << "" << 95u << 122;
        // Keypad 7 with Num Lock on and off share scan code 79. On, the result is 103. Off, Qt
        // reports Home, the result is 36, and the Qt key wins.
        QTest::newRow("scan keypad 7, Num Lock on") << int(Qt::Key_7) << pad << "7" << 79u << 103;
        QTest::newRow("scan keypad 7, Num Lock off") << int(Qt::Key_Home) << pad << "" << 79u << 36;
        // Scan code 250 is not in the table, so the Qt key F5 decides and gives 116.
        QTest::newRow("scan without a code falls back")
            << int(Qt::Key_F5) << none << "" << 250u << 116;
    }

    // Native virtual key and native modifiers are 0; only the scan code and the text carry native
    // information here.
    void virtualKeyOfEvent() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(quint32, scanCode);
        QFETCH(int, expected);
        // The argument order is type, key, modifiers, native scan code, native virtual key, native
        // modifiers, then text.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0,
                              0, text);
        QCOMPARE(int(VirtualKeyOf(event)), expected);
    }

    // Every code that has a Qt key gives that code back from a synthetic event of the key.
    void qtKeyOfVirtualKeyAgreesWithVirtualKeyOf() {
        // Counts the codes that have a Qt key, so the final check can reject an empty mapping.
        int named = 0;
        // Codes 1 to 255 cover the whole one-byte range; 0 is skipped because it is the no-key
        // result.
        for (int code = 1; code < 256; ++code) {
            const int key = QtKeyOfVirtualKey(static_cast<std::uint16_t>(code));
            if (key == Qt::Key_unknown) continue;
            ++named;
            // Codes 96 to 111 are keypad keys, as the "keypad 7" (103) and "keypad *" (106) rows
            // show. Without KeypadModifier, VirtualKeyOf would map them to the main row instead.
            const bool keypad = code >= 96 && code <= 111;
            const QKeyEvent event(QEvent::KeyPress, key,
                                  keypad ? Qt::KeypadModifier : Qt::NoModifier);
            // The failure message names the code that did not round-trip.
            QVERIFY2(VirtualKeyOf(event) == code, qPrintable(QString::number(code)));
        }
        QVERIFY(named >= 26 + 10 + 12);  // not vacuous: at least letters, digits and F-keys
    }

    // Each row is a code and the QKeySequence text expected in PortableText form; an empty string
    // means no shortcut.
    void shortcutOfVirtualKey_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("F5") << 116 << "F5";
        QTest::newRow("F8") << 119 << "F8";
        QTest::newRow("Down") << 40 << "Down";
        // Code 13 gives the sequence "Return", not "Enter".
        QTest::newRow("Enter") << 13 << "Return";
        QTest::newRow("Esc") << 27 << "Esc";
        QTest::newRow("A") << 65 << "A";
        QTest::newRow("5") << 53 << "5";
        QTest::newRow("OEM ;") << 186 << ";";
        // Keypad 0 (96) carries the keypad modifier, shown as "Num+0", so it does not merge with
        // the main-row 0 (48).
        QTest::newRow("keypad 0 only") << 96 << "Num+0";
        QTest::newRow("none") << 0 << "";
        // Code 7 is inside the range but unmapped, so the sequence is empty.
        QTest::newRow("unassigned") << 7 << "";
        // 4000 fits in std::uint16_t but lies beyond the table and must also give an empty
        // sequence.
        QTest::newRow("out of range") << 4000 << "";
    }

    void shortcutOfVirtualKey() {
        QFETCH(int, code);
        QFETCH(QString, shortcut);
        // PortableText keeps the expected strings the same across platforms and locales.
        QCOMPARE(ShortcutOfVirtualKey(static_cast<std::uint16_t>(code))
                     .toString(QKeySequence::PortableText),
                 shortcut);
    }

    // --- text codec ----------------------------------------------------------------------

    void textRoundTrip_data() {
        // The number of characters expected to become placeholder bytes, which equals the number
        // of displaced pieces.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("placeholders");
        // An empty string converts to no bytes and no pieces and comes back empty.
        QTest::newRow("empty") << QString() << 0;
        // Everything here is inside the code page, so the text survives without placeholders.
        QTest::newRow("within the page") << QStringLiteral("«Ёлка» — №5, 10 € ™ Ўў") << 0;
        // One placeholder per UTF-16 unit: columns in core are the text area's columns.
        QTest::newRow("emoji") << QStringLiteral("да 😀!") << 2;
        // Two code points, each a surrogate pair, give 4 placeholders.
        QTest::newRow("emoji with skin tone") << QStringLiteral("👍🏽") << 4;
        QTest::newRow("CJK") << QStringLiteral("слово 中文 слово") << 2;
        // The combining accent is outside the page and takes 1 placeholder, while the base letters
        // convert directly.
        QTest::newRow("combining acute") << QStringLiteral("мука\u0301") << 1;
        // U+0098 itself is displaced, so a literal character of that code cannot be mistaken for a
        // placeholder on the way back.
        QTest::newRow("U+0098 itself") << QStringLiteral("a\u0098b") << 1;
        // NUL is an ordinary byte and needs no placeholder.
        QTest::newRow("NUL") << QString(QChar(0)) << 0;
        // A lone surrogate is kept as a unit of its own and comes back unchanged, not replaced.
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD83D", 2) << 1;
        QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDE00z", 2) << 1;
    }

    // Three checks per row: the number of displaced pieces, the number of placeholder bytes, and
    // an exact round trip.
    void textRoundTrip() {
        QFETCH(QString, text);
        QFETCH(int, placeholders);
        // ToCp1251 is the lenient direction, returning bytes plus the pieces they displaced
        // instead of throwing.
        const Cp1251Text converted = ToCp1251(text);
        QCOMPARE(int(converted.displaced.size()), placeholders);
        // std::count over the bytes shows that each piece left exactly one byte behind.
        QCOMPARE(int(std::count(converted.bytes.begin(), converted.bytes.end(), kPlaceholder)),
                 placeholders);
        QCOMPARE(FromCp1251(converted.bytes, converted.displaced), text);
    }

    // Core edits the bytes around the placeholders; the pieces come back in their order.
    void placeholdersKeepTheirOrder() {
        // Four UTF-16 units: one letter, an emoji made of two units, another letter, and a CJK
        // character.
        const Cp1251Text converted = ToCp1251(QStringLiteral("А😀б中"));
        QCOMPARE(converted.bytes, std::string("\xC0\x98\x98\xE1\x98"));
        // One byte per UTF-16 unit keeps byte offsets equal to QString offsets, here 5 for 5.
        QCOMPARE(converted.bytes.size(), std::size_t(QStringLiteral("А😀б中").size()));
        const QString emoji = QStringLiteral("😀");
        // The emoji is stored as its two surrogates in separate pieces, in text order, followed by
        // the CJK character.
        QCOMPARE(converted.displaced,
                 QStringList({emoji.left(1), emoji.mid(1), QStringLiteral("中")}));

        // Cuts the bytes after the emoji's second placeholder and inserts text in between. The
        // placeholders move with the bytes, and FromCp1251 hands out pieces in the order it meets
        // them.
        const std::string edited =
            Cp("Ну, ") + converted.bytes.substr(0, 3) + Cp(" и ") + converted.bytes.substr(3) + ".";
        QCOMPARE(FromCp1251(edited, converted.displaced), QStringLiteral("Ну, А😀 и б中."));
        // A placeholder without a piece left is a replacement character; extra pieces go unused.
        QCOMPARE(FromCp1251("a\x98z\x98", {QStringLiteral("中")}), QStringLiteral("a中z\uFFFD"));
        QCOMPARE(FromCp1251("az", {QStringLiteral("中")}), QStringLiteral("az"));
    }

    // Q and Cp1251Of are the strict direction and have no piece list to fall back on.
    void strictConversion() {
        QCOMPARE(Q(Cp("Привет, «мир» №1")), QStringLiteral("Привет, «мир» №1"));
        QCOMPARE(Cp1251Of(QStringLiteral("Привет, «мир» №1")), Cp("Привет, «мир» №1"));
        // A lone placeholder byte decoded strictly gives the replacement character, since no piece
        // is available for it.
        QCOMPARE(Q("\x98"), QString(QChar::ReplacementCharacter));
        // Both a BMP character (U+4E2D) and a non-BMP one (U+1F600) must be rejected.
        for (const QString& outside : {QStringLiteral("ключ 中"), QStringLiteral("😀")}) {
            try {
                Cp1251Of(outside);
                QFAIL("no ConversionError");
            } catch (const ConversionError& e) {
                // e.what() is read as UTF-8, and the message must hold the offending text and the
                // code point in U+XXXX form.
                const QString message = QString::fromUtf8(e.what());
                QVERIFY2(message.contains(outside) &&
                             (message.contains("U+4E2D") || message.contains("U+1F600")),
                         qPrintable(message));
            }
        }
    }

    // --- fonts and colours ---------------------------------------------------------------

    void colorMapping_data() {
        // The stored int keeps red in the low byte. For example, 4468738 = 2 + 48·256 + 68·65536,
        // giving rgb(2, 48, 68).
        QTest::addColumn<int>("stored");
        QTest::addColumn<QColor>("color");
        QTest::newRow("4468738") << 4468738 << QColor(2, 48, 68);
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("red is the low byte") << 0xFF << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << 0xFF0000 << QColor(0, 0, 255);
        QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
    }

    void colorMapping() {
        QFETCH(int, stored);
        QFETCH(QColor, color);
        // Both directions are checked, so ColorOfStored and StoredOfColor must be exact inverses
        // for plain colours.
        QCOMPARE(ColorOfStored(stored), color);
        QCOMPARE(StoredOfColor(color), stored);
    }

    // clWindowText (0xFF000008) is the scheme's text colour, not rgb(8, 0, 0).
    void systemColorsFollowThePalette() {
        // The std::int32_t cast wraps the unsigned constant to a negative stored value, which is
        // how such colours arrive from storage.
        QCOMPARE(ColorOfStored(std::int32_t(0xFF000008u)),
                 QApplication::palette().color(QPalette::Text));
        QCOMPARE(ColorOfStored(std::int32_t(0xFF000005u)),
                 QApplication::palette().color(QPalette::Base));
    }

    void fontRoundTrip_data() {
        QTest::addColumn<FontDescription>("description");
        QTest::newRow("defaults") << FontDescription{};
        // The fields are face, colour, charset, size and style flags. Charset 204 is not visible
        // in QFont and must survive through the FontChoice alone.
        QTest::newRow("bold italic, Cyrillic charset")
            << FontDescription{"Times New Roman", 4468738, 204, 14, kBold | kItalic};
        // The face is given in stored bytes through Cp, so the round trip passes through the
        // code-page conversion.
        QTest::newRow("Russian face, underline and strike-out")
            << FontDescription{Cp("Шрифт для набора"), 255, 0, 9, kUnderline | kStrikeOut};
    }

    void fontRoundTrip() {
        QFETCH(FontDescription, description);
        // FontChoiceOf is checked field by field, then DescriptionOf must rebuild exactly the same
        // description.
        const FontChoice choice = FontChoiceOf(description);
        QCOMPARE(choice.font.family(), Q(description.face));
        QCOMPARE(choice.font.pointSize(), description.size);
        QCOMPARE(choice.font.bold(), bool(description.style & kBold));
        QCOMPARE(choice.font.italic(), bool(description.style & kItalic));
        QCOMPARE(choice.font.underline(), bool(description.style & kUnderline));
        QCOMPARE(choice.font.strikeOut(), bool(description.style & kStrikeOut));
        QCOMPARE(choice.color, ColorOfStored(description.color));
        // QVERIFY with == is used because no QCOMPARE formatter is needed for FontDescription.
        QVERIFY(DescriptionOf(choice) == description);
    }

    void fontWithANameOutsideThePageIsAnError() {
        // The family name has characters outside the code page.
        FontChoice choice{QFont(QStringLiteral("游ゴシック")), Qt::black};
        // DescriptionOf uses the strict conversion, so the face cannot be stored and a
        // ConversionError is thrown instead of being stored with placeholders.
        QVERIFY_THROWS_EXCEPTION(ConversionError, DescriptionOf(choice));
    }

    // --- the top-level error handler -----------------------------------------------------

    void errorInAHandlerIsShownAndTheProgramGoesOn() {
        // Installed in the Application so that the error handler reports through the fake, which
        // records each message instead of showing a window.
        ScriptedDialogs dialogs;
        App().SetDialogs(&dialogs);
        Thrower thrower;
        const std::string text = "Не удалось открыть файл «/tmp/слова.txt»: нет прав доступа.";
        // FileError carries a Russian message with a path; the test expects it shown word for
        // word.
        thrower.onUserEvent = [&] { throw FileError(text); };

        // Starts as true so the check below can only pass if SendUserEvent actually wrote false.
        bool delivered = true;
        SendUserEvent(&thrower, &delivered);
        // A thrown handler makes sendEvent report the event as not handled.
        QVERIFY(!delivered);
        // finished stays 0 because the throw left Thrower::event before the count.
        QCOMPARE(thrower.finished, 0);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].type, MessageType::Error);
        QCOMPARE(dialogs.messages[0].text, QString::fromStdString(text));
        QCOMPARE(dialogs.messages[0].buttons, MessageButtons::Ok);

        // Posted events go through the same handler; later events are handled as usual.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        // sendPostedEvents delivers the queued event now. The second message shows that posted
        // events also pass through the handler.
        QCoreApplication::sendPostedEvents(&thrower);
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        // What is no message of ours is said in Russian, with what the program was doing.
        const std::vector<std::pair<std::function<void()>, QString>> foreign = {
            {[] { throw 42; },
             QStringLiteral(
                 "Непредвиденная ошибка: действие прервано, программа работает дальше.")},
            {[] { throw std::runtime_error("vector::_M_realloc_insert"); },
             QStringLiteral(
                 "Непредвиденная ошибка: действие прервано, программа работает дальше.")},
            {[] {
                 // Only the innermost ActionScope appears in the message, as the expected text
                 // shows; the outer one is not mentioned.
                 const ActionScope outer("сохранение словарей");
                 const ActionScope inner("открытие файла «/tmp/большой.txt»");
                 // Out of memory gets its own wording plus the action in parentheses, unlike the
                 // generic text used for an int or a std::runtime_error.
                 throw std::bad_alloc();
             },
             QStringLiteral("Не хватает памяти (открытие файла «/tmp/большой.txt»): действие "
                            "прервано, программа работает дальше.")},
        };
        // Each raiser goes through the same Thrower, and only the latest message is compared.
        for (const auto& [raise, message] : foreign) {
            thrower.onUserEvent = raise;
            SendUserEvent(&thrower);
            QCOMPARE(dialogs.messages.back().text, message);
        }
        // With no handler the event completes normally. The earlier throws left the handler able
        // to take events.
        thrower.onUserEvent = nullptr;
        SendUserEvent(&thrower, &delivered);
        QVERIFY(delivered);
        // The count is 1 because only this final event finished; every earlier one threw.
        QCOMPARE(thrower.finished, 1);
    }

    // Errors raised while an error box is open are shown after it, one box at a time, and a
    // failure repeated meanwhile (a timer) is shown once.
    void errorsDuringAnErrorBoxWaitForIt() {
        ScriptedDialogs dialogs;
        App().SetDialogs(&dialogs);
        Thrower thrower;
        QString next;
        // `next` picks the text of the next throw, so one Thrower can raise different errors from
        // inside the fake's callback.
        thrower.onUserEvent = [&] { throw UserError(next.toStdString()); };
        // open counts messages being handled at the moment, and mostOpen keeps the highest value
        // reached, so 1 means boxes never nested.
        int open = 0;
        int mostOpen = 0;
        // onMessage runs while the fake is "showing" a box, which stands in for the time a real
        // box is open.
        dialogs.onMessage = [&](const ScriptedDialogs::Message& shown) {
            mostOpen = std::max(mostOpen, ++open);
            if (shown.text == "первая") {
                // Four more errors come in while the first box is up: the second twice, the first
                // again, and the third.
                for (const char* raised : {"вторая", "вторая", "первая", "третья"}) {
                    next = QString::fromUtf8(raised);
                    SendUserEvent(&thrower);
                }
            }
            // Marks the box closed before the handler shows the next queued error.
            --open;
        };
        next = QStringLiteral("первая");
        SendUserEvent(&thrower);
        QStringList shown;
        for (const auto& m : dialogs.messages) shown.append(m.text);
        // Each text appears once, in the order first raised. The repeated second error and the
        // re-raised first error while its own box was open are both dropped.
        QCOMPARE(shown, QStringList({"первая", "вторая", "третья"}));
        QCOMPARE(mostOpen, 1);
    }

    // Without Dialogs the handler falls back to Qt's box, with the program's title.
    void errorWithoutDialogsUsesAMessageBox() {
        // No SetDialogs call here, and cleanup() has left the Application with none, so the
        // fallback path is the one exercised.
        Thrower thrower;
        thrower.onUserEvent = [] { throw ConversionError("Неверное описание шрифта."); };
        QString seen;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The fallback is a real QMessageBox, so the test answers it like any modal and records
        // what it showed.
        WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            seen = box->text();
            title = box->windowTitle();
            icon = box->icon();
            // Clicking OK ends the box's exec(), which lets SendUserEvent return.
            box->button(QMessageBox::Ok)->click();
        });
        SendUserEvent(&thrower);
        QCOMPARE(seen, QStringLiteral("Неверное описание шрифта."));
        // The box's title is the program's name, not a caption from the error.
        QCOMPARE(title, QStringLiteral("Веларис 2"));
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // --- Qt's dialogs --------------------------------------------------------------------

    void messageBox_data() {
        // Each row gives the message type and button set, the button to click, the QMessageBox
        // icon expected and the MessageResult expected back.
        QTest::addColumn<MessageType>("type");
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("icon");
        QTest::addColumn<MessageResult>("result");
        QTest::newRow("error, OK")
            << MessageType::Error << MessageButtons::Ok << int(QMessageBox::Ok)
            << int(QMessageBox::Critical) << MessageResult::Ok;
        QTest::newRow("information, OK")
            << MessageType::Information << MessageButtons::Ok << int(QMessageBox::Ok)
            << int(QMessageBox::Information) << MessageResult::Ok;
        QTest::newRow("warning, Cancel")
            << MessageType::Warning << MessageButtons::OkCancel << int(QMessageBox::Cancel)
            << int(QMessageBox::Warning) << MessageResult::Cancel;
        QTest::newRow("question, Yes")
            << MessageType::Confirmation << MessageButtons::YesNoCancel << int(QMessageBox::Yes)
            << int(QMessageBox::Question) << MessageResult::Yes;
        QTest::newRow("question, No")
            << MessageType::Confirmation << MessageButtons::YesNoCancel << int(QMessageBox::No)
            << int(QMessageBox::Question) << MessageResult::No;
        QTest::newRow("question, Cancel")
            << MessageType::Confirmation << MessageButtons::YesNoCancel << int(QMessageBox::Cancel)
            << int(QMessageBox::Question) << MessageResult::Cancel;
    }

    // Also checks that the title and the HTML-looking text reach the box unchanged.
    void messageBox() {
        QFETCH(MessageType, type);
        QFETCH(MessageButtons, buttons);
        QFETCH(int, click);
        QFETCH(int, icon);
        QFETCH(MessageResult, result);
        // Button count by set: Ok is 1, OkCancel is 2, and anything else (YesNoCancel in these
        // rows) is 3.
        const int expectedButtons = buttons == MessageButtons::Ok         ? 1
                                    : buttons == MessageButtons::OkCancel ? 2
                                                                          : 3;
        int shownIcon = -1;
        int shownButtons = 0;
        QString title;
        QString text;
        // The inspector records the box and then clicks the row's button, which also decides the
        // return value of ShowMessage.
        WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            shownIcon = box->icon();
            shownButtons = int(box->buttons().size());
            title = box->windowTitle();
            text = box->text();
            // The stored int is turned back into a StandardButton to look up the button to click.
            box->button(QMessageBox::StandardButton(click))->click();
        });
        QtDialogs dialogs;
        QCOMPARE(
            dialogs.ShowMessage(nullptr, type, QStringLiteral("<b>Файл</b> изменён."), buttons),
            result);
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, expectedButtons);
        QCOMPARE(title, QStringLiteral("Веларис 2"));
        // box->text() returns the text as given, so the markup is compared literally.
        QCOMPARE(text, QStringLiteral("<b>Файл</b> изменён."));
    }

    // A long text wraps, even a name without a single space in it: the box stays narrow and
    // shows all of it.
    void messageBoxWrapsLongTexts() {
        // Three hundred letters with no space in between give Qt no natural break point.
        const QString text = QStringLiteral("Не удалось добавить словарь «") + QString(300, u'ж') +
                             QStringLiteral("»: слишком длинное имя.");
        const ShownBox box = ShowErrorBox(text);
        // The limit is 500 pixels, and the failure message prints the actual width.
        QVERIFY2(box.width <= 500, qPrintable(QString::number(box.width)));
        QVERIFY(box.whole);
        // The shown text differs from the original only by U+200B characters, so removing them
        // must give back the exact text.
        QCOMPARE(QString(box.text).remove(QChar(0x200B)), text);  // the breaks are invisible
    }

    // A path is shown as it is, so that a copy of it names the file and a screen reader reads
    // it as words; it wraps after its separators.
    void messageBoxShowsPathsAsTheyAre() {
        // A long path with many separators.
        const QString text = QStringLiteral(
            "Не удалось записать файл «/home/пользователь/Документы/очень-длинная-папка/"
            "ещё-одна-папка-с-текстами/словари/Общий.txt»: файл только для чтения.");
        const ShownBox box = ShowErrorBox(text);
        // The shown text is compared without stripping anything, so no break characters may be
        // inserted into a path; it must wrap at its separators alone.
        QCOMPARE(box.text, text);
        QVERIFY2(box.width <= 500, qPrintable(QString::number(box.width)));
        QVERIFY(box.whole);
    }

    // Qt's own buttons speak Russian, and a caption given replaces the program's title.
    void messageBoxIsRussian() {
        // Button texts are gathered from every button, so the check covers what the box really
        // shows.
        QStringList texts;
        QString title;
        WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            // '&' marks keyboard mnemonics and is removed so only the readable words are compared.
            for (QAbstractButton* b : box->buttons()) texts.append(b->text().remove('&'));
            title = box->windowTitle();
            // Cancel is clicked to close the box; the return value is not checked here.
            box->button(QMessageBox::Cancel)->click();
        });
        QtDialogs dialogs;
        dialogs.ShowMessage(nullptr, MessageType::Confirmation, QStringLiteral("Сохранить?"),
                            MessageButtons::YesNoCancel, QStringLiteral("Документ"));
        // Sorted because the order of buttons depends on the platform's style.
        texts.sort();
        QCOMPARE(texts, QStringList({"Да", "Нет", "Отмена"}));
        QCOMPARE(title, QStringLiteral("Документ"));
    }

    // The file dialog's type column: texts Qt's own translation lacks are ours, the rest Qt's.
    void fileTypesAreRussian() {
        // The temporary directory removes the file and itself when the test ends.
        QTemporaryDir dir;
        // The QFile temporary is opened only to create an empty a.txt and is closed as it is
        // destroyed.
        QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly);
        const QFileIconProvider types;
        QCOMPARE(types.type(QFileInfo(dir.path())), QStringLiteral("Папка"));
        // The root directory is classed as a drive, not a folder.
        QCOMPARE(types.type(QFileInfo("/")), QStringLiteral("Диск"));
        QCOMPARE(types.type(QFileInfo(dir.filePath("a.txt"))),
                 QStringLiteral("Текстовый документ"));
    }

    // Four rounds on one QtDialogs: OK unchanged, a colour change, Cancel, and Esc in the lists.
    void fontDialogKeepsOrChangesTheColour() {
        QtDialogs dialogs;
        // The third field is the charset. It is not part of QFont and must come back from the
        // dialog untouched.
        const FontChoice current{QFont(QStringLiteral("DejaVu Sans"), 12), QColor(2, 48, 68), 204};

        // OK without changes gives back the font, its colour and the stored charset.
        QString title;
        // The window waited for is the program's own QDialog. The QFontDialog sits inside it,
        // which is why ButtonOf keeps to direct children.
        WhenModalOpens<QDialog>([&](QDialog* dialog) {
            title = dialog->windowTitle();
            ButtonOf(dialog, QDialogButtonBox::Ok)->click();
        });
        // ChooseFont returns std::nullopt when the dialog is cancelled and a FontChoice when it is
        // accepted.
        std::optional<FontChoice> chosen = dialogs.ChooseFont(nullptr, current);
        QVERIFY(chosen);
        QCOMPARE(title, QStringLiteral("Шрифт"));
        QCOMPARE(chosen->font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(chosen->font.pointSize(), 12);
        QCOMPARE(chosen->color, current.color);
        // The charset 204 passes straight through, since the dialog has no control for it.
        QCOMPARE(chosen->charset, 204);

        // The colour button opens the colour dialog; its choice comes back with the font.
        WhenModalOpens<QDialog>([&](QDialog* dialog) {
            // Registered before the colour button is clicked, because the click blocks in the
            // colour dialog's exec() until this answer runs.
            WhenModalOpens<QColorDialog>([](QColorDialog* colors) {
                colors->setCurrentColor(QColor(200, 10, 20));
                colors->accept();
            });
            // ColorButton is found by object name, and renaming it in the dialog would break this
            // lookup.
            dialog->findChild<QPushButton*>(QStringLiteral("ColorButton"))->click();
            ButtonOf(dialog, QDialogButtonBox::Ok)->click();
        });
        chosen = dialogs.ChooseFont(nullptr, current);
        QVERIFY(chosen);
        QCOMPARE(chosen->color, QColor(200, 10, 20));

        // Cancel gives std::nullopt, whatever else is set.
        WhenModalOpens<QDialog>(
            [](QDialog* dialog) { ButtonOf(dialog, QDialogButtonBox::Cancel)->click(); });
        QVERIFY(!dialogs.ChooseFont(nullptr, current));

        // One Esc in the font lists closes the window (it once left an empty window behind).
        bool closedByOneEsc = false;
        WhenModalOpens<QDialog>([&](QDialog* dialog) {
            // The first QListView found, which the later test treats as the family list, gets the
            // key.
            QWidget* list = dialog->findChild<QListView*>();
            QTest::keyClick(list, Qt::Key_Escape);
            // keyClick is synchronous, so visibility right after it shows whether the single Esc
            // closed the window.
            closedByOneEsc = !dialog->isVisible();
            // Rejecting by hand lets ChooseFont return even on failure, so the test ends with a
            // failed check rather than hanging.
            if (!closedByOneEsc) dialog->reject();
        });
        QVERIFY(!dialogs.ChooseFont(nullptr, current));
        QVERIFY(closedByOneEsc);
    }

    // The dialog opens at the font it is given, style and size included, with a Russian
    // sample; picking another family keeps the style unless the user picks one. A family the
    // desktop lacks opens at the one the text is really shown in.
    void fontDialogOpensAtTheFontAndKeepsItsStyle_data() {
        // Each row has the font to open at, list rows to click, and the family and bold or italic
        // state expected after OK.
        QTest::addColumn<QFont>("current");
        // Rows clicked in Qt's lists, in order: "family=…" or "style=…".
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Every row uses size 14, and the test checks that the size survives each path.
        const QFont serif(QStringLiteral("DejaVu Serif"), 14);
        QFont boldItalic(QStringLiteral("DejaVu Sans"), 14);
        boldItalic.setBold(true);
        boldItalic.setItalic(true);
        // Sized in pixels, so QFont::pointSize() would report -1; the test therefore reads the
        // size through QFontInfo.
        QFont missing(QStringLiteral("MS Sans Serif"));
        missing.setPixelSize(19);  // 14 points at 96 dots an inch
        // The family Qt actually resolves for the missing face on this desktop, which the dialog
        // must open at.
        const QString shown = QFontInfo(missing).family();
        QTest::newRow("opened") << serif << QStringList() << "DejaVu Serif" << false << false;
        QTest::newRow("regular, another family")
            << serif << QStringList{"family=DejaVu Sans"} << "DejaVu Sans" << false << false;
        QTest::newRow("regular, a monospaced family")
            << serif << QStringList{"family=DejaVu Sans Mono"} << "DejaVu Sans Mono" << false
            << false;
        QTest::newRow("bold italic, another family")
            << boldItalic << QStringList{"family=DejaVu Serif"} << "DejaVu Serif" << true << true;
        QTest::newRow("a style picked, then another family")
            << serif << QStringList{"style=Bold", "family=DejaVu Sans Mono"} << "DejaVu Sans Mono"
            << true << false;
        // No clicks: the family is expected to come back as the resolved one, not as the name
        // asked for.
        QTest::newRow("a family the desktop lacks")
            << missing << QStringList() << shown << false << false;
    }
    // All rows expect point size 14 and the Russian sample text whatever was clicked.
    void fontDialogOpensAtTheFontAndKeepsItsStyle() {
        QFETCH(QFont, current);
        QFETCH(QStringList, clicks);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QString sample;
        WhenModalOpens<QDialog>([&](QDialog* dialog) {
            // The QFontDialog is embedded as a child of the program's own QDialog.
            auto* fonts = dialog->findChild<QFontDialog*>();
            // qt_fontDialog_sampleEdit is the object name of Qt's sample line edit.
            sample =
                fonts->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))->text();
            // Qt's lists: family, style and size.
            const QList<QListView*> lists = fonts->findChildren<QListView*>();
            for (const QString& click : clicks) {
                // "style=" picks the style list, and anything else goes to the family list.
                QListView* list = lists.value(click.startsWith("style=") ? 1 : 0);
                // Exact match on the displayed text, at most one hit, starting from the first row.
                const QModelIndexList rows =
                    list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                         click.section('=', 1), 1, Qt::MatchExactly);
                // A name that is not listed is skipped without a click, and the family comparison
                // then reports the mismatch.
                if (rows.isEmpty()) continue;
                // Scrolling first makes the row's visualRect lie inside the viewport, so the click
                // lands on it.
                list->scrollTo(rows.first());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(rows.first()).center());
            }
            ButtonOf(dialog, QDialogButtonBox::Ok)->click();
        });
        // The colour is irrelevant here and is set to black.
        const std::optional<FontChoice> chosen =
            QtDialogs().ChooseFont(nullptr, FontChoice{current, Qt::black});
        QVERIFY(chosen);
        QCOMPARE(chosen->font.family(), family);
        // QFontInfo gives the size the font really resolves to, which also works for the
        // pixel-sized row.
        QCOMPARE(QFontInfo(chosen->font).pointSize(), 14);
        QCOMPARE(chosen->font.bold(), bold);
        QCOMPARE(chosen->font.italic(), italic);
        // The sample is read when the dialog opens and is the same for every row.
        QCOMPARE(sample, QStringLiteral("АаБбВв Съешь же ещё этих мягких французских булок"));
    }

    // Replacing a file takes the user's word; without it the dialog stays open.
    void saveDialogAsksBeforeReplacing() {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("старый.txt"));
        // An empty existing file is enough to trigger the overwrite question.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Owns the inner timer, so the wait for the confirmation box ends with the test even if no
        // box ever appears.
        QObject context;
        QString question;
        WhenModalOpens<QFileDialog>([&](QFileDialog* files) {
            // The inner wait is armed before accept(), which opens the confirmation box and blocks
            // in its exec().
            WhenModalOpens<QMessageBox>(
                [&](QMessageBox* box) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                },
                &context);
            // Selects the existing file in place of the suggested "новый.txt", so saving would
            // replace it.
            files->selectFile(existing);
            // The call goes through QDialog but still reaches QFileDialog's accept override, where
            // the replacement question is asked.
            static_cast<QDialog*>(files)->accept();  // as the Save button does
        });
        QtDialogs dialogs;
        // The last argument is the suggested path; the dialog may return a different one.
        const std::optional<QString> name = dialogs.SaveFileName(
            nullptr, QStringLiteral("Сохранить как"), QStringLiteral("Текстовые файлы (*.txt)"),
            dir.filePath(QStringLiteral("новый.txt")));
        QVERIFY2(question.contains(QStringLiteral("старый.txt")), qPrintable(question));
        // After Yes, the selected existing path is returned, not the suggested new name.
        QCOMPARE(name.value_or(QString()), existing);
    }

    // The file dialogs show each file type as given, its pattern once: Qt's own dialog, which
    // does so on every desktop, in Russian (a desktop's own may repeat the pattern or drop it).
    void fileTypesReadAsGiven_data() {
        // One row per direction, since open and save dialogs are built separately.
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    // Reads what the dialog shows, then rejects it, so both calls must return std::nullopt.
    void fileTypesReadAsGiven() {
        QFETCH(bool, save);
        const QString filter = QStringLiteral("Текст (*.txt);;Все файлы (*)");
        QStringList shown;
        bool own = false;
        QString cancel;
        WhenModalOpens<QFileDialog>([&](QFileDialog* files) {
            // DontUseNativeDialog means Qt's own widget dialog, which is the only kind whose
            // widgets the test can read.
            own = files->testOption(QFileDialog::DontUseNativeDialog);
            // Guarded because a native dialog would have no fileTypeCombo. The check on `own`
            // reports that case instead of a crash.
            if (auto* types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
            }
            // Also guarded: a missing Cancel button leaves `cancel` empty, and the comparison
            // below fails.
            if (QPushButton* button = ButtonOf(files, QDialogButtonBox::Cancel)) {
                cancel = button->text();
            }
            files->reject();
        });
        QtDialogs dialogs;
        if (save) {
            QVERIFY(!dialogs.SaveFileName(nullptr, QStringLiteral("Сохранить как"), filter, {}));
        } else {
            QVERIFY(!dialogs.OpenFileName(nullptr, QStringLiteral("Открыть"), filter));
        }
        QVERIFY(own);
        // Each entry must match one ";;" part of the filter exactly, with no pattern added or
        // dropped.
        QCOMPARE(shown, filter.split(QStringLiteral(";;")));
        QCOMPARE(cancel, QStringLiteral("Отмена"));
    }

    // Accepting returns the edited text; rejecting returns std::nullopt.
    void inputBox() {
        QtDialogs dialogs;
        QString prompt;
        WhenModalOpens<QInputDialog>([&](QInputDialog* input) {
            prompt = input->labelText();
            // Appends to the initial value, so the result shows that the third argument was
            // preloaded: "рук" + "а" gives "рука".
            input->setTextValue(input->textValue() + QStringLiteral("а"));
            input->accept();
        });
        QCOMPARE(dialogs
                     .InputBox(nullptr, QStringLiteral("Слово"), QStringLiteral("Новое слово:"),
                               QStringLiteral("рук"))
                     .value_or(QString()),
                 QStringLiteral("рука"));
        QCOMPARE(prompt, QStringLiteral("Новое слово:"));

        // Rejecting gives std::nullopt even with an initial value in place.
        WhenModalOpens<QInputDialog>([](QInputDialog* input) { input->reject(); });
        QVERIFY(!dialogs.InputBox(nullptr, QStringLiteral("Слово"), QStringLiteral("Новое слово:"),
                                  QStringLiteral("рук")));
    }

    // --- the desktop ---------------------------------------------------------------------

    void fullNameOfGecos_data() {
        // Each row is the raw comment field of an account entry and the name expected for login
        // "ivan".
        QTest::addColumn<QByteArray>("gecos");
        QTest::addColumn<QString>("name");
        QTest::newRow("full name and more")
            << QByteArray("Иван Петров,кабинет 5,,") << "Иван Петров";
        QTest::newRow("name alone") << QByteArray("  Мария  ") << "Мария";
        // An empty field falls back to the login name given as the second argument.
        QTest::newRow("empty") << QByteArray("") << "ivan";
        QTest::newRow("only the other fields") << QByteArray(",,,") << "ivan";
    }

    void fullNameOfGecos() {
        QFETCH(QByteArray, gecos);
        QFETCH(QString, name);
        // FullNameOf takes a C string, and constData() stays valid for the call.
        QCOMPARE(FullNameOf(gecos.constData(), "ivan"), name);
    }

    void ownerOfThisAccount() {
        // The program directory does not exist; owner and organisation do not depend on it.
        QtDesktop desktop("/nonexistent");
        QVERIFY(!desktop.OwnerName().isEmpty());
        QVERIFY(desktop.OrganizationName().isEmpty());
    }

    // Builds a two-page help folder in a temporary program directory, then drives the help window
    // through topics, links and reuse.
    void helpWindowShowsTopicsAndFollowsLinks() {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        QVERIFY(QDir(programDir.path()).mkdir("help"));
        // QVERIFY inside the lambda can only return from the lambda, so a failed open ends this
        // page's write but not the test.
        auto writePage = [&](const char* name, const QString& body) {
            QFile page(programDir.filePath(QStringLiteral("help/") + name));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write(
                ("<html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>")
                    .toUtf8());
        };
        writePage("intro.htm", QStringLiteral("<h1>Вступление</h1><p><a href=\"second.htm\">"
                                              "Дальше</a> <a href=\"https://example.org/x\">"
                                              "Сайт</a></p>"));
        writePage("second.htm", QStringLiteral("<h1>Вторая страница</h1>"));

        UrlCatcher browser;
        // https URLs go to UrlCatcher::Open instead of a real browser, which lets the test count
        // what was opened.
        QDesktopServices::setUrlHandler("https", &browser, "Open");
        // The guard removes the handler on every exit, including early returns from failed checks.
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });

        // encodeName turns the path into the file system's own byte form, which QtDesktop takes as
        // a std::string.
        QtDesktop desktop(QFile::encodeName(programDir.path()).toStdString());
        // Help windows are found by object name among top-level widgets, so the count also shows
        // that no second window was made.
        auto helpWindows = [] {
            QList<QWidget*> found;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "HelpWindow") found.append(w);
            }
            return found;
        };

        // A topic with no page creates no window at all.
        desktop.ShowHelpTopic("missing");
        QVERIFY(helpWindows().isEmpty());

        desktop.ShowHelpTopic("intro");
        QCOMPARE(helpWindows().size(), 1);
        // Kept for the later checks that the same window is reused.
        QWidget* window = helpWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Справка — Веларис 2"));
        // The help window is not modal, so it does not block the main window.
        QVERIFY(!window->isModal());
        auto* page = window->findChild<QTextBrowser*>();
        QVERIFY(page);
        QVERIFY(page->toPlainText().contains(QStringLiteral("Вступление")));

        // Puts the cursor one character after the start of the match and clicks the centre of that
        // cursor's rectangle, which falls inside the link's text.
        auto clickLink = [page](const QString& label) {
            const QTextCursor found = page->document()->find(label);
            QTextCursor inside(page->document());
            // selectionStart() + 1 keeps the point off the link's left edge.
            inside.setPosition(found.selectionStart() + 1);
            const QPoint at = page->cursorRect(inside).center();
            QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
        };
        // The external link is not followed in the page; it goes to QDesktopServices and from
        // there to UrlCatcher.
        clickLink(QStringLiteral("Сайт"));
        QCOMPARE(browser.urls, QList<QUrl>({QUrl("https://example.org/x")}));
        // The relative link is resolved against the help folder and opens in the same browser.
        clickLink(QStringLiteral("Дальше"));
        QVERIFY(page->toPlainText().contains(QStringLiteral("Вторая страница")));

        // A missing page changes nothing; a known one comes up in the same window.
        desktop.ShowHelpTopic("missing");
        // The second page is still shown after the failed request.
        QVERIFY(page->toPlainText().contains(QStringLiteral("Вторая страница")));
        // Hiding rather than closing keeps the widget, so the next request can reuse it.
        window->hide();
        desktop.ShowHelpTopic("intro");
        // The list holds only the hidden window, so no new window was created and it was shown
        // again.
        QCOMPARE(helpWindows(), QList<QWidget*>({window}));
        QVERIFY(window->isVisible());
        QVERIFY(page->toPlainText().contains(QStringLiteral("Вступление")));

        // OpenUrl uses the same QDesktopServices route, so the catcher's list grows to 2.
        desktop.OpenUrl(QUrl("https://example.org/y"));
        QCOMPARE(browser.urls.size(), 2);
    }

    // Esc and Ctrl+W close the help window, as a desktop's reading windows close, whether the
    // page or nothing has the keys; keys go to the window as the window system sends them.
    void helpWindowClosesFromTheKeyboard_data() {
        // Each row is the keys to send and whether the text browser keeps focus when they arrive.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<bool>("pageHasTheKeys");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape) << true;
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W) << true;
        QTest::newRow("Esc, the page without the keys") << QKeyCombination(Qt::Key_Escape) << false;
    }
    // Each run builds its own help folder with a page for topic "22" and sends the keys through
    // the QWindow.
    void helpWindowClosesFromTheKeyboard() {
        QFETCH(QKeyCombination, keys);
        QFETCH(bool, pageHasTheKeys);
        QTemporaryDir programDir;
        // mkpath, unlike mkdir, does not fail if the folder already exists.
        QVERIFY(QDir(programDir.path()).mkpath(QStringLiteral("help")));
        QFile page(programDir.filePath(QStringLiteral("help/22.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>Settings</h1></body></html>");
        page.close();
        QtDesktop desktop(QFile::encodeName(programDir.path()).toStdString());
        desktop.ShowHelpTopic(QStringLiteral("22"));
        QWidget* window = nullptr;
        // Only a visible help window counts, so any hidden one left by earlier calls is passed
        // over.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "HelpWindow" && w->isVisible()) window = w;
        }
        QVERIFY(window);
        // Waits for activation, not just exposure, because key events go to the active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* browser = window->findChild<QTextBrowser*>();
        QCOMPARE(QApplication::focusWidget(), browser);  // it scrolls by the keys at once
        // Removing focus checks that the window handles the keys itself, and not only through the
        // browser.
        if (!pageHasTheKeys) browser->clearFocus();
        // Sending to windowHandle() goes in through the QWindow, as the window system delivers
        // keys, rather than straight to a widget.
        QTest::keyClick(window->windowHandle(), keys.key(), keys.keyboardModifiers());
        // The window must be hidden after a single key press.
        QVERIFY(window->isHidden());
    }

    // --- the fake ------------------------------------------------------------------------

    void scriptedDialogsAnswerCancelWhenOutOfScript() {
        // The script holds one message answer and one input answer; everything else is out of
        // script.
        ScriptedDialogs dialogs;
        // Answers are used in order, one per matching call.
        dialogs.AnswerMessage(MessageResult::No);
        dialogs.AnswerInput(QStringLiteral("слово"));
        QCOMPARE(dialogs.ShowMessage(nullptr, MessageType::Confirmation, "?",
                                     MessageButtons::YesNoCancel),
                 MessageResult::No);
        // The second confirmation has no scripted answer left and gets Cancel.
        QCOMPARE(dialogs.ShowMessage(nullptr, MessageType::Confirmation, "?",
                                     MessageButtons::YesNoCancel),
                 MessageResult::Cancel);
        // An Ok-only message out of script still gets Ok, since no other answer is offered.
        QCOMPARE(dialogs.ShowMessage(nullptr, MessageType::Error, "!", MessageButtons::Ok),
                 MessageResult::Ok);
        QCOMPARE(dialogs.InputBox(nullptr, "Слово", "Введите", "").value_or(""),
                 QStringLiteral("слово"));
        // Input out of script returns std::nullopt, as a cancelled dialog would.
        QVERIFY(!dialogs.InputBox(nullptr, "Слово", "Введите", ""));
        QVERIFY(!dialogs.SaveFileName(nullptr, "Сохранить", "*.txt", "a.txt"));
        QVERIFY(!dialogs.ChooseFont(nullptr, FontChoice{}));
        // True here because both scripted answers were used.
        QVERIFY(dialogs.AllAnswered());
        // All three messages are recorded, scripted or not.
        QCOMPARE(dialogs.messages.size(), std::size_t(3));
        // `scripted` tells a message answered from the script from one answered by default.
        QVERIFY(dialogs.messages[0].scripted && !dialogs.messages[1].scripted);
        // `asked` holds only the non-message requests: two inputs, the save request and the font
        // request, in call order.
        QCOMPARE(dialogs.asked.size(), std::size_t(4));
        QCOMPARE(dialogs.asked[2].kind, ScriptedDialogs::AskKind::SaveFile);
        QCOMPARE(dialogs.asked[2].value, QStringLiteral("a.txt"));
    }
};

}  // namespace velaris

// The Application must exist before qExec, since tests reach it through App() and through Qt's
// widget classes.
int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the tests run without a display, while a platform set
    // in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    velaris::Application app(argc, argv);
    velaris::PlatformTest test;
    // qExec receives the command line, so test function names and options can be passed to it.
    return QTest::qExec(&test, argc, argv);
}

#include "platform_test.moc"
