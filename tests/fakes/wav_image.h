#pragma once
// WAV images for tests: 16-bit mono PCM with the given sample bytes.

#include <cstdint>
#include <string>

namespace velaris::testing {

// `samples` are the data chunk's bytes (an odd count is padded), `rate` samples a second.
inline std::string WavImage(std::string samples, std::uint32_t rate) {
    if (samples.size() % 2) samples += '\0';
    std::string wav = "RIFF";
    const auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(36 + samples.size()));
    wav += "WAVEfmt ";
    put32(16);
    wav += std::string("\x01\x00\x01\x00", 4);  // PCM, mono
    put32(rate);
    put32(rate * 2);
    wav += std::string("\x02\x00\x10\x00", 4);  // 2 bytes a frame, 16 bits
    wav += "data";
    put32(static_cast<std::uint32_t>(samples.size()));
    return wav + samples;
}

}  // namespace velaris::testing
