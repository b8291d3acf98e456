/*
 * Reads key sound files, checks that they are short WAV images and keeps them by path. Get
 * compares the file's size and nanosecond time stamp with the kept entry, rereads the file only on
 * a change and gives each read a new id. Kept returns the kept entry without asking the file
 * system. WavSeconds walks the RIFF chunks to find the playing time.
 */
#include "core/sounds/key_sound_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/files/file_io.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

std::uint32_t Le32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: the byte at at + 3 goes in first and ends highest. Four bytes must exist from
    // `at` on.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    // 1 << 20 bytes make one MB, so 17825792 bytes show as "17.0".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1 << 20));
    return text;
}

}  // namespace

double WavSeconds(std::string_view wav) {
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") return -1;
    std::uint32_t byteRate = 0;
    // Chunks after the header: "fmt " gives the bytes a second, "data" the length.
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::string_view id = wav.substr(at, 4);
        const std::uint64_t size = Le32(wav, at + 4);
        // The byte rate sits 8 bytes into the fmt body; a data chunk met before any fmt chunk
        // gives -1.
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= wav.size()) byteRate = Le32(wav, at + 16);
        if (id == "data") {
            if (byteRate == 0) return -1;
            // Example: 88200 data bytes at 44100 bytes a second give 2.0 seconds, which is still
            // accepted.
            return static_cast<double>(size) / byteRate;
        }
        // An odd size is padded by one byte, so a size of 7 advances by 16; a size reaching past
        // the end ends the loop with -1.
        at += 8 + size + (size & 1);
    }
    return -1;
}

KeySoundCache::Sound KeySoundCache::Kept(const std::filesystem::path& file) {
    const auto at = entries_.find(file.native());
    return at == entries_.end() ? Get(file) : SoundOf(at->second);
}

KeySoundCache::Sound KeySoundCache::SoundOf(const Entry& entry) {
    Sound sound;
    sound.wav = entry.wav;
    sound.id = entry.id;
    return sound;
}

KeySoundCache::Sound KeySoundCache::Get(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) ThrowFileError("Не удалось открыть файл", file, errno);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const std::int64_t modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    Entry& e = entries_[file.native()];
    // An id of 0 marks an entry that operator[] has just created, since ids start at 1.
    if (e.id != 0 && e.size == size && e.modifiedNs == modified) return SoundOf(e);
    // Said once: the entry then stands for this version of the file, refused or not. A file
    // that cannot be read leaves no entry, so the next key tries again.
    Entry fresh{size, modified, {}, nextId_++};
    std::string problem;
    const std::string name = "Звук клавиши «" + file.filename().string() + "» не играет: ";
    if (size > kLongestSoundFileBytes) {
        problem = name + "файл больше 16 МБ (" + Megabytes(size) + " МБ)";
    } else {
        std::string wav;
        try {
            wav = ReadWholeFile(file);
        } catch (...) {
            entries_.erase(file.native());
            throw;
        }
        const double seconds = WavSeconds(wav);
        if (seconds < 0) {
            problem = name + "это не звук WAV";
        } else if (seconds > kLongestSoundSeconds) {
            problem = name + "он длиннее двух секунд";
        } else {
            fresh.wav = std::move(wav);
        }
    }
    e = std::move(fresh);
    Sound sound = SoundOf(e);
    sound.problem = std::move(problem);
    return sound;
}

}  // namespace velaris
