// The default key sounds: short clicks made here, from numbers alone, into a folder of sound
// files named by key code ("81.wav", shifted "s81.wav"). Letters, the space bar, Enter,
// Backspace and punctuation each have a click of their own, 20 to 40 ms long, since the key-up
// waits for its sound. A file that is already there is never replaced: users' own sounds stay.
//
//   make_clicks <folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Click {
    double milliseconds;
    double pitch;  // Hz of the resonance that colours the noise
    double decay;  // per millisecond
    double level;
};

// Deterministic noise through a two-pole resonator, with a fast attack and an exponential decay.
std::vector<std::int16_t> Render(const Click& click, std::uint32_t seed) {
    const int count = static_cast<int>(click.milliseconds * kRate / 1000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    const double r = 0.985, w = 2 * M_PI * click.pitch / kRate;
    const double a1 = 2 * r * std::cos(w), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / (1u << 24)) * 2 - 1;
        const double y = noise * (1 - r) * 4 + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double ms = 1000.0 * i / kRate;
        const double envelope = std::min(1.0, ms / 0.6) * std::exp(-click.decay * ms);
        const double fade = std::min(1.0, (count - i) / (0.002 * kRate));  // no click at the end
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::clamp(y * envelope * fade * click.level, -1.0, 1.0) * 32767);
    }
    return samples;
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

std::string Wav(const std::vector<std::int16_t>& samples) {
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (const std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Click ClickOf(int code, bool shifted) {
    if (code == 32) return {34, 520, 0.12, 2.2};                // space: a lower, longer thud
    if (code == 10 || code == 13) return {38, 380, 0.10, 2.6};  // Enter
    if (code == 8) return {28, 1300, 0.16, 1.8};                // Backspace
    const bool letter = (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code == 168 ||
                        code == 184 || code == 186 || code == 188 || code == 190 ||
                        (code >= 219 && code <= 222);
    if (letter) return {24, shifted ? 1700.0 : 2100.0, 0.2, 1.6};
    return {22, shifted ? 2900.0 : 3300.0, 0.22, 1.4};  // digits and signs
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // Every code the physical and the on-screen keys give, after the letters have become keys.
    std::vector<int> plain = {8,   9,   10,  13,  168, 184, 186, 187, 188,
                              189, 190, 191, 192, 219, 220, 221, 222};
    for (int c = 32; c <= 126; ++c) plain.push_back(c);
    // Shifted variants where the file choice can ask for one.
    std::vector<int> shifted = {35,  36,  38,  39,  44,  47,  60,  62,  64,  186,
                                187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (int c = 48; c <= 57; ++c) shifted.push_back(c);
    for (int c = 65; c <= 90; ++c) shifted.push_back(c);

    int written = 0;
    auto make = [&](int code, bool isShifted) {
        // Not a literal + a temporary string: GCC 12 warns falsely (-Wrestrict) on that.
        std::string name = isShifted ? "s" : "";
        name += std::to_string(code) + ".wav";
        const std::filesystem::path file = folder / name;
        if (std::filesystem::exists(file)) return;
        std::ofstream(file, std::ios::binary) << Wav(
            Render(ClickOf(code, isShifted), static_cast<std::uint32_t>(code * 7919 + isShifted)));
        ++written;
    };
    for (int code : plain) make(code, false);
    for (int code : shifted) make(code, true);
    std::printf("%d key sounds written into %s\n", written, folder.c_str());
    return 0;
}
