#include "platform/key_codes.h"

#include <QKeyEvent>
#include <array>

namespace velaris {
namespace {

enum : std::uint16_t {
    kVkClear = 12,
    kVkPause = 19,
    kVkSnapshot = 44,
    kVkInsert = 45,
    kVkLWin = 91,
    kVkRWin = 92,
    kVkApps = 93,
    kVkNumpad0 = 96,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkNumLock = 144,
    kVkScroll = 145,
    kVkOem1 = 186,       // ; :
    kVkOemPlus = 187,    // = +
    kVkOemComma = 188,   // , <
    kVkOemMinus = 189,   // - _
    kVkOemPeriod = 190,  // . >
    kVkOem2 = 191,       // / ?
    kVkOem3 = 192,       // ` ~
    kVkOem4 = 219,       // [ {
    kVkOem5 = 220,       // \ |
    kVkOem6 = 221,       // ] }
    kVkOem7 = 222,       // ' "
    kVkOem102 = 226,     // the extra key beside the left Shift of 102-key boards
};

constexpr std::uint16_t Letter(char c) {
    return static_cast<std::uint16_t>(c);
}

// Linux input event codes (linux/input-event-codes.h) of a PC keyboard to the codes Windows
// gives the same physical keys; both sides of Shift, Ctrl and Alt give the one code, as there.
constexpr std::array<std::uint16_t, 195> MakeEvdevTable() {
    std::array<std::uint16_t, 195> t{};
    t[1] = kVkEscape;
    for (int i = 0; i < 9; ++i) t[2 + i] = static_cast<std::uint16_t>('1' + i);
    t[11] = '0';
    t[12] = kVkOemMinus;
    t[13] = kVkOemPlus;
    t[14] = kVkBack;
    t[15] = kVkTab;
    const char top[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i) t[16 + i] = Letter(top[i]);
    t[26] = kVkOem4;
    t[27] = kVkOem6;
    t[28] = kVkReturn;
    t[29] = kVkControl;
    const char middle[] = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i) t[30 + i] = Letter(middle[i]);
    t[39] = kVkOem1;
    t[40] = kVkOem7;
    t[41] = kVkOem3;
    t[42] = kVkShift;
    t[43] = kVkOem5;
    const char bottom[] = "ZXCVBNM";
    for (int i = 0; i < 7; ++i) t[44 + i] = Letter(bottom[i]);
    t[51] = kVkOemComma;
    t[52] = kVkOemPeriod;
    t[53] = kVkOem2;
    t[54] = kVkShift;
    t[55] = kVkMultiply;
    t[56] = kVkMenu;
    t[57] = kVkSpace;
    t[58] = kVkCapital;
    for (int i = 0; i < 10; ++i) t[59 + i] = static_cast<std::uint16_t>(kVkF1 + i);
    t[69] = kVkNumLock;
    t[70] = kVkScroll;
    const int pad[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};  // evdev 71..82
    for (int i = 0; i < 12; ++i) {
        if (pad[i] >= 0) t[71 + i] = static_cast<std::uint16_t>(kVkNumpad0 + pad[i]);
    }
    t[74] = kVkSubtract;
    t[78] = kVkAdd;
    t[83] = kVkDecimal;
    t[86] = kVkOem102;
    t[87] = kVkF1 + 10;
    t[88] = kVkF1 + 11;
    t[96] = kVkReturn;  // keypad Enter
    t[97] = kVkControl;
    t[98] = kVkDivide;
    t[99] = kVkSnapshot;
    t[100] = kVkMenu;
    t[102] = kVkHome;
    t[103] = kVkUp;
    t[104] = kVkPrior;
    t[105] = kVkLeft;
    t[106] = kVkRight;
    t[107] = kVkEnd;
    t[108] = kVkDown;
    t[109] = kVkNext;
    t[110] = kVkInsert;
    t[111] = kVkDelete;
    t[119] = kVkPause;
    t[125] = kVkLWin;
    t[126] = kVkRWin;
    t[127] = kVkApps;
    for (int i = 0; i < 12; ++i) t[183 + i] = static_cast<std::uint16_t>(kVkF1 + 12 + i);  // F13..
    return t;
}

constexpr auto kEvdev = MakeEvdevTable();

// X11, Wayland and Qt's evdev and libinput handlers all report XKB key codes: evdev + 8.
constexpr quint32 kXkbOffset = 8;

struct NamedKey {
    int qtKey;
    std::uint16_t code;
};

// Keys that are not characters. Where several Qt keys give one code, the first is the one
// QtKeyOfVirtualKey gives back.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, kVkBack},    {Qt::Key_Tab, kVkTab},         {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Clear, kVkClear},       {Qt::Key_Return, kVkReturn},   {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Shift, kVkShift},       {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkMenu},
    {Qt::Key_AltGr, kVkMenu},        {Qt::Key_Pause, kVkPause},     {Qt::Key_CapsLock, kVkCapital},
    {Qt::Key_Escape, kVkEscape},     {Qt::Key_Space, kVkSpace},     {Qt::Key_PageUp, kVkPrior},
    {Qt::Key_PageDown, kVkNext},     {Qt::Key_End, kVkEnd},         {Qt::Key_Home, kVkHome},
    {Qt::Key_Left, kVkLeft},         {Qt::Key_Up, kVkUp},           {Qt::Key_Right, kVkRight},
    {Qt::Key_Down, kVkDown},         {Qt::Key_Print, kVkSnapshot},  {Qt::Key_Insert, kVkInsert},
    {Qt::Key_Delete, kVkDelete},     {Qt::Key_Meta, kVkLWin},       {Qt::Key_Super_L, kVkLWin},
    {Qt::Key_Super_R, kVkRWin},      {Qt::Key_Menu, kVkApps},       {Qt::Key_NumLock, kVkNumLock},
    {Qt::Key_ScrollLock, kVkScroll},
};

// Keypad keys other than the digits, by the Qt key they give with Qt::KeypadModifier.
constexpr NamedKey kKeypadKeys[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd},      {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},    {Qt::Key_Comma, kVkDecimal}, {Qt::Key_Slash, kVkDivide},
};

struct CharacterKey {
    char16_t character;
    std::uint16_t code;
};

// Characters other than letters and digits by the key that types them on the US layout, and the
// Russian ЙЦУКЕН letters by their position: the same physical key gives the same code whatever
// layout is on. Latin punctuation is taken at its US place, as the fallback cannot know the layout.
constexpr CharacterKey kCharacterKeys[] = {
    {u' ', kVkSpace},     {u'!', '1'},         {u'@', '2'},         {u'#', '3'},
    {u'$', '4'},          {u'%', '5'},         {u'^', '6'},         {u'&', '7'},
    {u'*', '8'},          {u'(', '9'},         {u')', '0'},         {u';', kVkOem1},
    {u':', kVkOem1},      {u'=', kVkOemPlus},  {u'+', kVkOemPlus},  {u',', kVkOemComma},
    {u'<', kVkOemComma},  {u'-', kVkOemMinus}, {u'_', kVkOemMinus}, {u'.', kVkOemPeriod},
    {u'>', kVkOemPeriod}, {u'/', kVkOem2},     {u'?', kVkOem2},     {u'`', kVkOem3},
    {u'~', kVkOem3},      {u'[', kVkOem4},     {u'{', kVkOem4},     {u'\\', kVkOem5},
    {u'|', kVkOem5},      {u']', kVkOem6},     {u'}', kVkOem6},     {u'\'', kVkOem7},
    {u'"', kVkOem7},      {u'й', 'Q'},         {u'ц', 'W'},         {u'у', 'E'},
    {u'к', 'R'},          {u'е', 'T'},         {u'н', 'Y'},         {u'г', 'U'},
    {u'ш', 'I'},          {u'щ', 'O'},         {u'з', 'P'},         {u'х', kVkOem4},
    {u'ъ', kVkOem6},      {u'ф', 'A'},         {u'ы', 'S'},         {u'в', 'D'},
    {u'а', 'F'},          {u'п', 'G'},         {u'р', 'H'},         {u'о', 'J'},
    {u'л', 'K'},          {u'д', 'L'},         {u'ж', kVkOem1},     {u'э', kVkOem7},
    {u'я', 'Z'},          {u'ч', 'X'},         {u'с', 'C'},         {u'м', 'V'},
    {u'и', 'B'},          {u'т', 'N'},         {u'ь', 'M'},         {u'б', kVkOemComma},
    {u'ю', kVkOemPeriod}, {u'ё', kVkOem3},     {u'№', '3'},
};

std::uint16_t CodeOfNamedKey(int qtKey) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.qtKey == qtKey) return k.code;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<std::uint16_t>(kVkF1 + (qtKey - Qt::Key_F1));
    }
    return 0;
}

std::uint16_t CodeOfCharacter(char32_t c) {
    if (c > 0xFFFF) return 0;
    const QChar lower = QChar(static_cast<char16_t>(c)).toLower();
    const char16_t u = lower.unicode();
    if (u >= u'a' && u <= u'z') return static_cast<std::uint16_t>(u - u'a' + 'A');
    if (u >= u'0' && u <= u'9') return static_cast<std::uint16_t>(u);
    for (const CharacterKey& k : kCharacterKeys) {
        if (k.character == u) return k.code;
    }
    return 0;
}

std::uint16_t CodeOfKeypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<std::uint16_t>(kVkNumpad0 + (qtKey - Qt::Key_0));
    }
    for (const NamedKey& k : kKeypadKeys) {
        if (k.qtKey == qtKey) return k.code;
    }
    return 0;
}

std::uint16_t CodeOfQtKey(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const std::uint16_t code = CodeOfKeypadKey(key)) return code;
    }
    if (const std::uint16_t code = CodeOfNamedKey(key)) return code;
    // Below the named keys a Qt key is the character's code point (letters upper case).
    if (key > 0 && key < Qt::Key_Escape) {
        if (const std::uint16_t code = CodeOfCharacter(static_cast<char32_t>(key))) return code;
    }
    const QString text = event.text();
    if (!text.isEmpty()) return CodeOfCharacter(text.at(0).unicode());
    return 0;
}

bool IsNumpadDigitOrDecimal(std::uint16_t code) {
    return (code >= kVkNumpad0 && code < kVkNumpad0 + 10) || code == kVkDecimal;
}

}  // namespace

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
    const quint32 scan = event.nativeScanCode();
    if (scan > kXkbOffset && scan - kXkbOffset < kEvdev.size()) {
        const std::uint16_t code = kEvdev[scan - kXkbOffset];
        // With Num Lock off the keypad's digits move the caret; Windows then gives the codes of
        // Home, Up and the rest, which the Qt key tells.
        if (IsNumpadDigitOrDecimal(code)) {
            if (const std::uint16_t moved = CodeOfNamedKey(event.key())) return moved;
        }
        if (code != 0) return code;
    }
    return CodeOfQtKey(event);
}

int QtKeyOfVirtualKey(std::uint16_t code) {
    if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
    if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
    if (code >= kVkF1 && code < kVkF1 + 24) return Qt::Key_F1 + (code - kVkF1);
    if (code >= kVkNumpad0 && code < kVkNumpad0 + 10) return Qt::Key_0 + (code - kVkNumpad0);
    for (const NamedKey& k : kKeypadKeys) {
        if (k.code == code) return k.qtKey;
    }
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) return k.qtKey;
    }
    // The unshifted character of an OEM key, on the US layout.
    for (const CharacterKey& k : kCharacterKeys) {
        if (k.code == code && k.character < 0x80 && code >= kVkOem1) return k.character;
    }
    return Qt::Key_unknown;
}

QKeySequence ShortcutOfVirtualKey(std::uint16_t code) {
    const int key = QtKeyOfVirtualKey(code);
    if (key == Qt::Key_unknown) return {};
    // A keypad code answers only the keypad key, not its twin on the main block.
    const bool keypad = code >= kVkNumpad0 && code <= kVkDivide;
    return QKeySequence(
        QKeyCombination(keypad ? Qt::KeypadModifier : Qt::NoModifier, static_cast<Qt::Key>(key)));
}

bool IsCommandChord(const QKeyEvent& event) {
    const QString text = event.text();
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() >= 1 &&
           text[0].isPrint();
}

KeyStroke KeyStrokeOf(const QKeyEvent& event) {
    KeyStroke key;
    key.code = VirtualKeyOf(event);
    key.text = event.text();
    key.modifiers = event.modifiers();
    // A character key held with Ctrl or Alt is a command, not typing (the text area types
    // nothing for it either): X11 gives such a key its character's text, and the typing rules
    // would take Ctrl+Z for a typed "z".
    if (IsCommandChord(event)) key.text.clear();
    key.physical = true;
    key.autoRepeat = event.isAutoRepeat();
    key.timestamp = event.timestamp();
    return key;
}

}  // namespace velaris
