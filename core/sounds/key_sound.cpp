/*
 * Maps a key code, or a code page 1251 character, to the WAV file that sounds for it. KeySoundOf
 * folds upper-case letters to lower case, turns letters and some signs into the codes of the keys
 * that type them, and marks signs that need Shift. KeySoundFile then tries the shifted file before
 * the plain one.
 */
#include "core/sounds/key_sound.h"

#include <string>

namespace velaris {
namespace {

// The key that types each lower-case Russian letter (224 "а" to 255 "я") on the Russian layout.
constexpr int kLetterKeys[32] = {70, 188, 68, 85, 76,  84, 186, 80,  66,  81, 82,
                                 75, 86,  89, 74, 71,  72, 67,  78,  69,  65, 219,
                                 87, 88,  73, 79, 221, 83, 77,  222, 190, 90};

int KeyOfCharacter(int n) {
    if (n >= 224 && n <= 255) return kLetterKeys[n - 224];
    switch (n) {
        case 45:
            return 189;  // "-"
        case 61:
            return 187;  // "="
        case 46:
            return 191;  // "."
        // Other codes pass through unchanged, so ordinary key codes keep their own files.
        default:
            return n;
    }
}

// The digit-row key under each character that Shift gives on the Russian layout.
int KeyOfShiftedCharacter(int n) {
    switch (n) {
        case 33:
            return 49;  // "!"
        case 34:
            return 50;  // the double quote
        case 37:
            return 53;  // "%"
        case 40:
            return 57;  // "("
        case 41:
            return 48;  // ")"
        case 42:
            return 56;  // "*"
        case 43:
            return 187;  // "+"
        case 58:
            return 54;  // ":"
        case 59:
            return 52;  // ";"
        case 63:
            return 55;  // "?"
        case 95:
            return 189;  // "_"
        case 185:
            return 51;  // "№"
        default:
            return n;
    }
}

}  // namespace

KeySound KeySoundOf(int n, bool shifted) {
    if (n >= 192 && n <= 223) n += 32;  // upper-case letters sound as lower-case ones
    n = KeyOfCharacter(n);
    // Codes left in these ranges are Shift signs. For example, "!" (33) is forced shifted and
    // becomes key 49, so "s49.wav" is tried first, while "-" (45) has already become 189 and stays
    // unshifted.
    if ((n > 32 && n < 48) || (n > 57 && n < 65) || n == 95 || n == 185) shifted = true;
    if (shifted) n = KeyOfShiftedCharacter(n);
    return {n, shifted};
}

std::optional<std::filesystem::path> KeySoundFile(
    const std::filesystem::path& folder, int code, bool shifted,
    const std::function<bool(const std::filesystem::path&)>& exists) {
    const KeySound sound = KeySoundOf(code, shifted);
    const std::string plain = std::to_string(sound.code) + ".wav";
    // When the shifted file is missing, the plain file of the same key plays instead.
    if (sound.shifted && exists(folder / ("s" + plain))) return folder / ("s" + plain);
    if (exists(folder / plain)) return folder / plain;
    return std::nullopt;
}

}  // namespace velaris
