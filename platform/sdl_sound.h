#pragma once
// Plays WAV images from memory through SDL2 without waiting for them: one audio device, opened at
// the first sound and kept for the program's life, plays on SDL's own audio thread. A new sound
// replaces one still playing, so sounds never overlap. Sounds given a number are converted to
// the device's format once and kept.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace velaris {

class SdlSound {
  public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the audio device on a thread of its own, so that the first key's sound does not wait
    // for the sound system to start; a sound asked for meanwhile waits for it.
    void Prepare();

    // Called once, on whichever thread tried to open the device, when there is no audio output.
    // Set before the first Prepare or Play.
    void SetUnavailable(std::function<void()> unavailable) {
        unavailable_ = std::move(unavailable);
    }

    // Starts the sound and returns. `id` names these bytes for the cache (0: not kept). A sound
    // that is not a playable WAV plays nothing; without any audio output nothing plays and that
    // is said once on standard error.
    void Play(std::string_view wav, std::uint64_t id = 0);

    // Bytes still waiting for the device (what is left of the sound playing).
    std::uint32_t Queued() const;

  private:
    bool Open();
    void OpenOnce();
    void Unavailable();
    std::vector<Uint8> Convert(std::string_view wav) const;

    std::once_flag opened_;
    std::thread preparing_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool tried_ = false;
    std::function<void()> unavailable_;
    // Converted sounds by number, the most recently played last; a few hundred at most.
    std::map<std::uint64_t, std::vector<Uint8>> converted_;
    std::deque<std::uint64_t> recent_;
};

}  // namespace velaris
