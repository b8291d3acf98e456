// A released key's code and Shift, and any set of files in the sound folder: the file chosen is
// one that is there, named by the code the key sounds as, shifted only when that was wanted.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/sounds/key_sound.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    const int code = input.ConsumeIntegral<int>();
    const bool shifted = input.ConsumeBool();
    std::set<std::string> present;
    while (input.remaining_bytes() > 0) {
        const int n = input.ConsumeIntegralInRange<int>(0, 255);
        present.insert((input.ConsumeBool() ? "s" : "") + std::to_string(n) + ".wav");
    }
    const KeySound sound = KeySoundOf(code, shifted);
    Check(sound.shifted || !shifted);  // the rule may ask for Shift, never drops it
    const std::filesystem::path folder = "звуки";
    const auto file = KeySoundFile(folder, code, shifted, [&](const std::filesystem::path& p) {
        return p.parent_path() == folder && present.count(p.filename().string()) > 0;
    });
    if (file) {
        const std::string name = file->filename().string();
        Check(present.count(name) > 0);
        Check(name == std::to_string(sound.code) + ".wav" ||
              (sound.shifted && name == "s" + std::to_string(sound.code) + ".wav"));
    }
    return 0;
}
