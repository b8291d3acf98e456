// Key sounds: how long playing a key's sound takes beyond the sound's own length (reading the
// file as every key does, converting, queueing, waiting for the end), over many keys, through
// SDL2's dummy audio driver; and the longest of the default clicks.
//
//   sound_bench <folder of the default clicks>
//
// Scripts read the last lines:
//   FIGURE key_sound_overhead_ms <ms>   goal <= 3
//   FIGURE default_click_max_ms <ms>    goal <= 40

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "platform/sdl_sound.h"

namespace {

double LengthMs(const std::string& wav) {
    const auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(wav[at + i]);
        return v;
    };
    return 1000.0 * le32(40) / le32(28);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder of the default clicks>\n", argv[0]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::filesystem::path> files;
    double longest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".wav") continue;
        files.push_back(entry.path());
        longest = std::max(longest, LengthMs(velaris::ReadWholeFile(entry.path())));
    }
    std::sort(files.begin(), files.end());
    velaris::SdlSound sound;
    sound.Play(velaris::ReadWholeFile(files.front()));  // the device opens on the first sound
    std::vector<double> overhead;
    for (int round = 0; round < 3; ++round) {
        for (const auto& file : files) {
            const auto start = std::chrono::steady_clock::now();
            const std::string wav = velaris::ReadWholeFile(file);
            sound.Play(wav);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            overhead.push_back(ms - LengthMs(wav));
        }
    }
    std::printf("sounds     %zu default clicks, the longest %.1f ms\n", files.size(), longest);
    std::printf("overhead   median %.2f ms beyond the sound's length over %zu keys (max %.2f)\n",
                Median(overhead), overhead.size(),
                *std::max_element(overhead.begin(), overhead.end()));
    std::printf("\nFIGURE key_sound_overhead_ms %.2f\n", Median(overhead));
    std::printf("FIGURE default_click_max_ms %.1f\n", longest);
    return 0;
}
