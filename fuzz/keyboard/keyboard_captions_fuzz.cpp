// Any sequence of clicks on Shift, Caps Lock, the layout switch and character keys: every
// caption is one character; in Russian each key shows its own letter, all keys in one case; in
// English the first 26 keys show their Latin letters, all in one case; Shift lets go after a
// character.
#include <cstdint>
#include <string>

#include "core/keyboard/keyboard_captions.h"
#include "core/text/cp1251.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

namespace {

void CheckCaptions(const KeyboardCaptions& keys) {
    int upper = 0;
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        const std::string& caption = keys.Caption(i);
        Check(caption.size() == 1);
        if (!keys.EnglishLayout) {
            const std::string letter = Utf8ToCp1251(kLetterKeys[i].russian);
            Check(ToUpper(caption) == letter);
            upper += caption == letter;
        } else if (i < 26) {
            Check(ToUpper(caption) == std::string(1, kLetterKeys[i].english));
            upper += caption == ToUpper(caption);
        }
    }
    const int counted = keys.EnglishLayout ? 26 : static_cast<int>(kLetterKeyCount);
    Check(upper == 0 || upper == counted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    KeyboardCaptions keys;
    for (std::size_t i = 0; i < size; ++i) {
        switch (bytes[i] % 6) {
            case 0:
                keys.ShiftClick();
                break;
            case 1:
                keys.CapsLockClick();
                break;
            case 2:
                keys.ENRUSClick();
                break;
            case 3:
                keys.CharacterTyped();
                Check(!keys.ShiftEngaged);
                break;
            case 4:
                keys.SetKeysLowerCase();
                break;
            case 5:
                keys.SetKeysUpperCase();
                break;
        }
        CheckCaptions(keys);
    }
    return 0;
}
