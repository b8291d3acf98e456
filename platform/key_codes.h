#pragma once
// Windows virtual-key codes are the program's key language (settings, hotkeys, sound files).

#include <QKeySequence>
#include <QString>
#include <cstdint>

class QKeyEvent;

namespace velaris {

enum VirtualKey : std::uint16_t {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkCapital = 20,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkDelete = 46,
    kVkF1 = 112,
};

// Shift, Ctrl, Alt and Caps Lock: keys that only change what the next key does.
constexpr bool IsModifierKey(std::uint16_t code) {
    return code == kVkShift || code == kVkControl || code == kVkMenu || code == kVkCapital;
}

// The code of the physical key of a Qt key event (native scan code where the platform gives
// one, otherwise the Qt key and the typed character); 0 when it has none.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);

// One key as the key pipeline sees it, decoded once where it comes in. An on-screen key builds
// the same value with the code of the physical key that types its character (57 and Shift for
// "("), and is never taken for a hotkey.
struct KeyStroke {
    std::uint16_t code = 0;  // Windows virtual-key code, 0 for none
    QString text;            // what the key types, empty for none
    Qt::KeyboardModifiers modifiers;
    bool physical = true;  // from the keyboard, not from an on-screen key
    bool autoRepeat = false;
    // When the key was pressed, in the window system's milliseconds; 0 when it gives none.
    std::uint64_t timestamp = 0;
};

KeyStroke KeyStrokeOf(const QKeyEvent& event);
// A character key held with Ctrl or Alt (AltGr is neither): a shortcut or a menu's letter, never
// a character typed.
bool IsCommandChord(const QKeyEvent& event);

// The Qt key of a code (Qt::Key_unknown when none): for shortcuts and synthetic events.
int QtKeyOfVirtualKey(std::uint16_t code);

// A shortcut of the key alone, empty for 0 or an unknown code.
QKeySequence ShortcutOfVirtualKey(std::uint16_t code);

}  // namespace velaris
