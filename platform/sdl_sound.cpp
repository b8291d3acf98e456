/*
 * One SDL audio device is opened at most once, by std::call_once in Open, either on the thread
 * Prepare starts or on the thread of the first Play. OpenOnce sets device_, spec_ and tried_,
 * which other methods read afterwards. Play converts the WAV bytes to spec_ through Convert,
 * caches the result in converted_ under a non-zero id with recent_ in insertion order, and queues
 * it after emptying the queue.
 */
#include "platform/sdl_sound.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace velaris {

SdlSound::~SdlSound() {
    // Joined first so that OpenOnce has finished with device_ before it is closed; tried_ records
    // whether initialising the audio subsystem was attempted.
    if (preparing_.joinable()) preparing_.join();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::Prepare() {
    // Assigning over a joinable std::thread would call std::terminate, so any later call does
    // nothing.
    if (!preparing_.joinable()) preparing_ = std::thread([this] { Open(); });
}

bool SdlSound::Open() {
    // Other callers block until the first OpenOnce returns, so a Play issued during Prepare waits
    // for the device.
    std::call_once(opened_, [this] { OpenOnce(); });
    return device_ != 0;
}

void SdlSound::OpenOnce() {
    tried_ = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program's own signals stay its own
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Unavailable();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 256;  // about 6 ms: the wait after a sound stays short
    // Frequency and channels may differ from want, so spec_ holds what was granted and Convert
    // targets it; the sample format may not change.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Unavailable();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::Unavailable() {
    std::fprintf(stderr, "Звук клавиш недоступен: %s\n", SDL_GetError());
    if (unavailable_) unavailable_();
}

std::vector<Uint8> SdlSound::Convert(std::string_view wav) const {
    SDL_AudioSpec wavSpec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &wavSpec, &samples, &length)) return {};
    // In the device's own format, so one device serves every file.
    std::vector<Uint8> converted;
    SDL_AudioCVT cvt{};
    const int needed = SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq,
                                         spec_.format, spec_.channels, spec_.freq);
    if (needed >= 0) {
        converted.assign(samples, samples + length);
        // SDL converts in place, so the buffer must hold length times len_mult bytes.
        converted.resize(std::size_t{length} * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) converted.clear();
        // needed is 0 when the formats already match and the bytes stay as loaded; otherwise
        // len_cvt is the converted size.
        converted.resize(needed > 0 ? static_cast<std::size_t>(std::max(cvt.len_cvt, 0)) : length);
    }
    SDL_FreeWAV(samples);
    return converted;
}

void SdlSound::Play(std::string_view wav, std::uint64_t id) {
    if (!Open()) return;
    std::vector<Uint8> once;
    const std::vector<Uint8>* samples = &once;
    if (id == 0) {
        once = Convert(wav);
    } else {
        auto found = converted_.find(id);
        if (found == converted_.end()) {
            constexpr std::size_t kKept = 256;
            // Once 256 ids are kept, the earliest-converted one is dropped; playing a cached id
            // again does not move it in recent_.
            if (recent_.size() == kKept) {
                converted_.erase(recent_.front());
                recent_.pop_front();
            }
            found = converted_.emplace(id, Convert(wav)).first;
            recent_.push_back(id);
        }
        samples = &found->second;
    }
    if (samples->empty()) return;
    // The click still playing gives way: one sound at a time, never a queue of them.
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size()));
}

std::uint32_t SdlSound::Queued() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

}  // namespace velaris
