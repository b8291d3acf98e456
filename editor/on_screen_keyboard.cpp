/*
 * Builds a panel of tool buttons, placed by fixed pixel coordinates, that types into the window's
 * text area as a keyboard would. A character key reads its own caption, turns its first character
 * into a cp1251 byte and sends it to the host as a non-physical key stroke, typing it directly
 * when the host does not take the key. The Shift, Caps Lock and layout keys change captions_, and
 * every such change ends with ShowCaptions and ShowLockKeys so the buttons match its state again.
 * Physical keys light their twin through byVirtualKey_ for 120 ms, and mouse clicks on the panel's
 * free area drive the completion popup.
 */
#include "editor/on_screen_keyboard.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <functional>
#include <string_view>

#include "core/text/cp1251.h"
#include "editor/completion_popup.h"
#include "editor/key_button.h"
#include "editor/text_area.h"
#include "platform/application.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

enum class Kind { Letter, Character, Function };

// One key of the panel: where it stands and what it shows; letter keys take their captions from
// KeyboardCaptions.
struct KeySpec {
    const char* id;
    const char* caption;  // UTF-8; "&&" shows and types "&"
    int width;
    // 23 pixels is the usual key height; Shift sets 20, and Enter sets 50 so that it spans two
    // rows.
    int height = 23;
    // Set as a tooltip only when not null.
    const char* hint = nullptr;
};

constexpr int kLetterWidth = 31;
constexpr int kGap = 2;
// One row step is a key's 23 pixels plus the 2-pixel gap.
constexpr int kRowStep = 25;

// 13 keys of 34 pixels each, so the row ends at 2 + 13 × 36 = 470.
const KeySpec kDigitRow[] = {
    {"z1", "1", 34},           {"z2", "2", 34}, {"z3", "3", 34},      {"z4", "4", 34},
    {"z5", "5", 34},           {"z6", "6", 34}, {"z7", "7", 34},      {"z8", "8", 34},
    {"z9", "9", 34},           {"z0", "0", 34}, {"Prozent", "%", 34}, {"Dvoetochie", ":", 34},
    {"TochkaZapita", ";", 34},
};

// 23 keys of 20 pixels each, so the row ends at 2 + 23 × 22 = 508.
const KeySpec kSymbolRow[] = {
    {"Zapita", ",", 20, 23, "Запетая"},
    {"Znakvoprosa", "?", 20},
    {"ZhakBosk", "!", 20},
    {"Sabaka", "@", 20},
    {"Kpicsa", "^", 20},
    {"Vocmetrka", "&&", 20},
    {"FCkopkaOpen", "{", 20},
    {"FCkopkaCloze", "}", 20},
    {"Zvezda", "*", 20},
    {"KabikaOpen", "(", 20},
    {"JKavikaClose", ")", 20},
    {"Plus", "+", 20},
    {"TipeMinuc", "-", 20},
    {"Pavno", "=", 20},
    {"Cabichki", "'", 20},
    {"ZnakUSD", "$", 20},
    {"Gildia", "~", 20},
    {"DBKabichki", "\"", 20},
    {"CkopkaOpenTre", "[", 20},
    {"CkopkaClozeTr", "]", 20},
    {"CkopkaCloseKv", ">", 20},
    {"CkopkaOpenKv", "<", 20},
    {"Rescetka", "#", 20},
};

// The letter rows, left to right, as they stand on the panel.
const char* const kLetterRows[3][12] = {
    {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "FX", "MZ"},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L", "SC", "CC", nullptr},
    {"Z", "X", "C", "V", "B", "N", "M", "BB", "YY", "EE", nullptr, nullptr},
};

// Sizes are in pixels, matching the keys' pixel geometry; the style hint picks a sans-serif family
// wherever Tahoma is absent.
QFont KeyFont(int pixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// These are status labels, not keys: white text on `background`, and a paler colour while
// disabled.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QColor background) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0xa8, 0xc8));
    label->setPalette(palette);
    label->setFont(KeyFont(14));
    return label;
}

}  // namespace

// BuildKeys must run first, because ShowCaptions and ShowLockKeys write to the buttons it creates
// and stores.
OnScreenKeyboard::OnScreenKeyboard(KeyboardHost& host, QWidget* parent)
    : QFrame(parent), host_(host) {
    setObjectName("PanelVirtualKlava");
    lightTimer_.setSingleShot(true);
    lightTimer_.setInterval(120);
    // The light goes out 120 ms after the last LightKey, because each call restarts the
    // single-shot timer.
    connect(&lightTimer_, &QTimer::timeout, this, [this] {
        if (litKey_) litKey_->setDown(false);
        litKey_ = nullptr;
    });
    BuildKeys();
    ShowCaptions();
    ShowLockKeys();
}

void OnScreenKeyboard::BuildKeys() {
    // A key without `click` gets no connection here; character keys connect their own handler.
    auto add = [this](const KeySpec& spec, int x, int y, const std::function<void()>& click) {
        auto* key = new KeyButton(this);
        key->setObjectName(spec.id);
        key->setText(QString::fromUtf8(spec.caption));
        if (spec.hint) key->setToolTip(QString::fromUtf8(spec.hint));
        key->setGeometry(x, y, spec.width, spec.height);
        key->setFont(KeyFont(16));
        key->setFocusPolicy(Qt::NoFocus);  // the text area keeps the keys and its caret
        if (click) connect(key, &QToolButton::clicked, this, Reported(click));
        return key;
    };
    // The handler gets the button itself, so the caption the key shows at the moment of the click
    // decides what is typed.
    auto character = [this, &add](const KeySpec& spec, int x, int y) {
        QToolButton* key = add(spec, x, y, {});
        connect(key, &QToolButton::clicked, this, Reported([this, key] { CV(key); }));
        return key;
    };

    int x = kGap, y = kGap;
    for (const KeySpec& spec : kDigitRow) x += character(spec, x, y)->width() + kGap;
    y += kRowStep;
    x = kGap;
    for (const KeySpec& spec : kSymbolRow) x += character(spec, x, y)->width() + kGap;

    // The letter rows, each after its function key; Enter stands to their right.
    const KeySpec rowStarts[3] = {
        {"Tab", "Tab ", 50}, {"CapsLock", "Caps Lock", 84}, {"Shift", "Shift", 84, 20}};
    const std::function<void()> rowActions[3] = {
        [this] { TabClick(); }, [this] { CapsLockClick(); }, [this] { ShiftClick(); }};
    int lettersEnd = 0;
    for (int row = 0; row < 3; ++row) {
        // Rows start two steps down: row 0 at y = 2 + 2 × 25 = 52, row 2 at y = 102.
        y = kGap + (2 + row) * kRowStep;
        x = kGap;
        QToolButton* first = add(rowStarts[row], x, y, rowActions[row]);
        x += first->width() + kGap;
        for (const char* id : kLetterRows[row]) {
            if (!id) break;
            // letterKeys_ is indexed as kLetterKeys, not in panel order, so captions_.Caption(i)
            // and LetterKeyCode(i) find the same button.
            std::size_t index = 0;
            while (std::string_view(kLetterKeys[index].id) != id) ++index;
            // The caption stays empty until ShowCaptions fills it in.
            letterKeys_[index] = character({id, "", kLetterWidth}, x, y);
            x += kLetterWidth + kGap;
        }
        if (row == 0) {
            x +=
                add({"VKLEFTTDelete", "<- ", 50}, x, y, [this] { VKLEFTTDeleteClick(); })->width() +
                kGap;
            // The № key's width is not added to x, but row 0 does not count toward lettersEnd
            // anyway.
            character({"ChopkaNomer", "№", 23}, x, y);
        }
        if (row == 2) {
            x += character({"Tochka", ".", 20, 23, "Точка"}, x, y)->width() + kGap;
            QToolButton* underscore =
                character({"ChopkaPodcherkivania", "_", 19, 23, "Знак подчеркивания"}, x, y);
            underscore->setFont(KeyFont(16));  // at 20 pixels the line fell below the key
            x += underscore->width() + kGap;   // Enter stands after it, not over it
        }
        // Only rows 1 and 2 count, so Enter, at y = 77 and 50 pixels tall, stands right of the
        // wider of the two rows it spans.
        if (row > 0) lettersEnd = std::max(lettersEnd, x);
    }
    add({"VKENTER", "Enter", 50, 50}, lettersEnd + kGap, kGap + 3 * kRowStep,
        [this] { VKENTERClick(); });
    // Found by object name after creation; making them checkable lets ShowLockKeys show their
    // state as pressed.
    shift_ = findChild<QToolButton*>("Shift");
    capsLock_ = findChild<QToolButton*>("CapsLock");
    shift_->setCheckable(true);
    capsLock_->setCheckable(true);

    // The bottom row is at y = 2 + 5 × 25 = 127.
    y = kGap + 5 * kRowStep;
    x = kGap;
    enRus_ = add({"ENRUS", "EN", 82, 22}, x, y, [this] { ENRUSClick(); });
    // 82 is the ENRUS key's width.
    x += 82 + kGap;
    QToolButton* space = add({"VKPROBEL", "", 354}, x, y, [this] { VKPROBELClick(); });
    space->setAccessibleName(QString::fromUtf8("Пробел"));  // it shows no caption to read
    x += space->width() + kGap;
    // With ENRUS at x = 2 and the space bar ending at 440, CPS stands at x = 442 and ENGRUS at x =
    // 484.
    CPS = MakeLabel(this, "CPS", "CPS", QColor(0, 0, 160));
    CPS->setGeometry(x, y, 40, 23);
    ENGRUS = MakeLabel(this, "ENGRUS", "RUS", QColor(0, 64, 128));
    ENGRUS->setGeometry(x + 40 + kGap, y, 40, 23);
    ENGRUS->setEnabled(false);
    CPS->setEnabled(false);

    // The physical keys that stand where these do, by their virtual-key codes: A to Z and the
    // digits by their own, the other letter keys by the punctuation keys of a Russian layout.
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        // LightKey looks buttons up by code here, so a code without an entry lights nothing.
        byVirtualKey_.insert(LetterKeyCode(i), letterKeys_[i]);
    }
    const std::pair<std::uint16_t, const char*> others[] = {
        {191, "Tochka"}, {9, "Tab"},       {8, "VKLEFTTDelete"}, {32, "VKPROBEL"}, {13, "VKENTER"},
        {16, "Shift"},   {20, "CapsLock"}, {48, "z0"},           {49, "z1"},       {50, "z2"},
        {51, "z3"},      {52, "z4"},       {53, "z5"},           {54, "z6"},       {55, "z7"},
        {56, "z8"},      {57, "z9"},
    };
    for (const auto& [code, id] : others) {
        // An id that names no created button is skipped.
        if (auto* key = findChild<QToolButton*>(id)) byVirtualKey_.insert(code, key);
    }

    // The command row is one step plus a pixel below the bottom row, at y = 153.
    y += kRowStep + 1;
    x = kGap;
    x += add({"Button2", "Выделить все", 129, 25}, x, y, [this] { host_.N12Click(); })->width() +
         kGap;
    x += add({"ByferVstab", "Вставить ", 129, 25}, x, y, [this] { host_.N11Click(); })->width() +
         kGap;
    add({"COPY", "Копировать", 129, 25}, x, y, [this] { host_.N10Click(); });
}

void OnScreenKeyboard::ShowCaptions() {
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        // A single "&" would become a mnemonic marker and vanish, so it is doubled; CV undoes the
        // doubling before typing.
        QString caption = Q(captions_.Caption(i));
        letterKeys_[i]->setText(caption.replace('&', "&&"));
    }
    // The key shows the other layout's name: RUS while captions_ reports the English layout.
    enRus_->setText(captions_.EnglishLayout ? QStringLiteral("RUS") : QStringLiteral("EN"));
}

// Shift looks pressed while it is engaged, Caps Lock while it is on.
void OnScreenKeyboard::ShowLockKeys() {
    shift_->setChecked(captions_.ShiftEngaged);
    capsLock_->setChecked(captions_.CapsLockOn);
}

// Unlike SetKeysUpperCase, this also refreshes Shift and Caps Lock, which lowering the case may
// have released.
void OnScreenKeyboard::SetKeysLowerCase() {
    captions_.SetKeysLowerCase();
    ShowCaptions();
    ShowLockKeys();
}

void OnScreenKeyboard::SetKeysUpperCase() {
    captions_.SetKeysUpperCase();
    ShowCaptions();
}

void OnScreenKeyboard::LightKey(std::uint16_t code) {
    QToolButton* key = byVirtualKey_.value(code);
    // An unmapped code, or a hidden panel, leaves the keys as they are.
    if (!key || !isVisible()) return;
    // Only one key looks pressed at a time; a new one releases the previous one at once.
    if (litKey_ && litKey_ != key) litKey_->setDown(false);
    key->setDown(true);
    litKey_ = key;
    lightTimer_.start();
}

// The key carries the code of the physical key that types the character (and Shift where that
// key needs it), so it sounds as that key does; it never counts as a hotkey or a caret movement.
void OnScreenKeyboard::SendKey(std::uint8_t code) {
    // For example, code 32 goes through PhysicalKeyOf and takes that key's virtual code and Shift;
    // 8 and 9 keep their own code as the key code, and 10 becomes Return with the text "\r".
    KeyStroke key;
    key.text = FromCp1251(std::string(1, static_cast<char>(code)));
    key.physical = false;
    switch (code) {
        case 8:
        case 9:
            key.code = code;
            break;
        case 10:
            key.code = kVkReturn;
            key.text = QStringLiteral("\r");
            break;
        default: {
            const PhysicalKey physical = PhysicalKeyOf(static_cast<char>(code));
            key.code = physical.code;
            if (physical.shifted) key.modifiers = Qt::ShiftModifier;
        }
    }
    // When the host does not handle the press, the character is inserted directly; the release is
    // sent either way.
    if (!host_.TextKeyPress(key)) TypeInto(code);
    host_.TextKeyRelease(key);
}

// Typing into a read-only area does nothing; code 8 removes the selection when there is one,
// otherwise the character before the caret.
void OnScreenKeyboard::TypeInto(std::uint8_t code) {
    QPlainTextEdit* text = host_.TextArea();
    if (text->isReadOnly()) return;
    if (code == 8) {
        QTextCursor cursor = text->textCursor();
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
        } else {
            cursor.deletePreviousChar();
        }
        text->setTextCursor(cursor);
    } else {
        const QString typed =
            code == 10 ? QStringLiteral("\n") : FromCp1251(std::string(1, char(code)));
        // A TextArea inserts through InsertLines, so a typed line break starts a line with the
        // usual line-start format.
        if (auto* area = dynamic_cast<TextArea*>(text)) {
            area->InsertLines(typed);
        } else {
            text->insertPlainText(typed);
        }
    }
    text->ensureCursorVisible();
}

void OnScreenKeyboard::CV(QToolButton* key) {
    // A key with an empty caption types nothing, and only the caption's first character is sent.
    const QString caption = key->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (caption.isEmpty()) return;
    const Cp1251Text typed = ToCp1251(caption.left(1));
    host_.TextArea()->setFocus();
    host_.Popup().RememberCaret();  // the caret before the character is typed
    // A key sound's error is shown after Shift has let go: the character was typed all the same.
    std::exception_ptr error;
    try {
        SendKey(static_cast<std::uint8_t>(typed.bytes[0]));
    } catch (...) {
        error = std::current_exception();
    }
    // captions_.CharacterTyped runs only while Shift is engaged, so an unengaged Shift leaves the
    // captions as they are.
    if (captions_.ShiftEngaged) {
        captions_.CharacterTyped();
        ShowCaptions();
        ShowLockKeys();
    }
    if (error) std::rethrow_exception(error);
}

// Function keys leave an engaged Shift as it is.
void OnScreenKeyboard::FunctionKey(std::uint8_t code) {
    // Focus and the popup's caret are taken after the key has worked, whereas CV remembers the
    // caret before typing.
    SendKey(code);
    host_.TextArea()->setFocus();
    host_.Popup().RememberCaret();  // the caret after the key took effect
}

void OnScreenKeyboard::TabClick() {
    FunctionKey(9);
}

void OnScreenKeyboard::VKLEFTTDeleteClick() {
    FunctionKey(8);
}

void OnScreenKeyboard::VKPROBELClick() {
    FunctionKey(32);
}

void OnScreenKeyboard::VKENTERClick() {
    FunctionKey(10);
}

void OnScreenKeyboard::ShiftClick() {
    host_.TextArea()->setFocus();
    captions_.ShiftClick();
    ShowCaptions();
    ShowLockKeys();
}

void OnScreenKeyboard::CapsLockClick() {
    host_.TextArea()->setFocus();
    captions_.CapsLockClick();
    CPS->setEnabled(!captions_.CapsLockOn);
    ShowCaptions();
    ShowLockKeys();
}

void OnScreenKeyboard::ENRUSClick() {
    host_.TextArea()->setFocus();
    captions_.ENRUSClick();
    ShowCaptions();
}

void OnScreenKeyboard::PanelVirtualKlavaClick() {
    CompletionPopup& popup = host_.Popup();
    // Works only when the popup is showing with a row selected; the caret is remembered before the
    // word goes in.
    if (!popup.isVisible() || !popup.HasSelection()) return;
    popup.RememberCaret();
    popup.TakeSelectedWord();
}

void OnScreenKeyboard::PanelVirtualKlavaMouseDown(Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    CompletionPopup& popup = host_.Popup();
    const int selected = popup.HasSelection() ? popup.currentRow() : -1;
    // Moves the selection one row down, and with none selected to row 0. From the second-to-last
    // row the popup first gets more candidates: with 5 rows and row 3 selected, it extends and
    // then selects row 4.
    if (selected >= 0 && selected == popup.count() - 2) popup.ExtendCandidates();
    if (selected + 1 < popup.count()) popup.setCurrentRow(selected + 1);  // else nothing follows
}

// The free area only: a press on a label is no press on the panel (the labels take no clicks).
void OnScreenKeyboard::mousePressEvent(QMouseEvent* event) {
    leftPressedHere_ = false;
    // A press on any child widget leaves leftPressedHere_ false, so the release that follows
    // completes no click.
    if (childAt(event->position().toPoint())) return;
    leftPressedHere_ = event->button() == Qt::LeftButton;
    PanelVirtualKlavaMouseDown(event->button());
}

void OnScreenKeyboard::mouseReleaseEvent(QMouseEvent* event) {
    // A panel click needs a left press on the free area and a left release inside the panel's
    // rectangle.
    if (event->button() == Qt::LeftButton && leftPressedHere_ &&
        rect().contains(event->position().toPoint())) {
        PanelVirtualKlavaClick();
    }
    leftPressedHere_ = false;
}

}  // namespace velaris
