// Key sounds: how long a key's processing waits for its sound (the file asked for as every key
// does, kept in memory after its first use, then started on the audio thread), over many keys,
// through SDL2's dummy audio driver; and the longest of the default clicks.
//
//   sound_bench <folder of the default clicks>
//
// Scripts read the last lines:
//   FIGURE key_sound_wait_ms <ms>       goal <= 0.5
//   FIGURE default_click_max_ms <ms>    goal <= 40

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/sounds/key_sound_cache.h"
#include "platform/sdl_sound.h"

namespace {

double LengthMs(const std::string& wav) {
    return 1000.0 * velaris::WavSeconds(wav);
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
    velaris::KeySoundCache cache;
    sound.Play(velaris::ReadWholeFile(files.front()));  // the device opens on the first sound
    std::vector<double> waits;
    for (int round = 0; round < 3; ++round) {
        for (const auto& file : files) {
            const auto start = std::chrono::steady_clock::now();
            const velaris::KeySoundCache::Sound key = cache.Get(file);
            sound.Play(key.wav, key.id);
            waits.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::printf("sounds     %zu default clicks, the longest %.1f ms\n", files.size(), longest);
    std::printf(
        "wait       median %.3f ms a key for its sound over %zu keys (max %.2f, the first "
        "use of each file included)\n",
        Median(waits), waits.size(), *std::max_element(waits.begin(), waits.end()));
    std::printf("\nFIGURE key_sound_wait_ms %.3f  (goal <= 0.5)\n", Median(waits));
    std::printf("FIGURE default_click_max_ms %.1f  (goal <= 40)\n", longest);
    return 0;
}
