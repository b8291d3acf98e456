#pragma once
// Plays WAV images from memory through SDL2, synchronously: one audio device, opened at the
// first sound and kept for the program's life, with a small buffer, so that a call returns
// within a few milliseconds of the sound's own end.

#include <SDL.h>

#include <mutex>
#include <string_view>
#include <thread>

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

    // Returns when the sound has ended. A sound that is not a playable WAV plays nothing; without
    // any audio output nothing plays and that is said once on standard error.
    void Play(std::string_view wav);

  private:
    bool Open();
    void OpenOnce();

    std::once_flag opened_;
    std::thread preparing_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool tried_ = false;
};

}  // namespace velaris
