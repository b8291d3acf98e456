#pragma once
// Key sound files read once and kept: a key asks the file system whether its file changed (size
// and time stamp) and reads it again only then. A file that is no WAV, plays longer than two
// seconds or is larger than 16 MB is refused: reported once, and not read again until it
// changes, so a wrong file in "звуки" never stalls the keys.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velaris {

inline constexpr std::uint64_t kLongestSoundFileBytes = 16u << 20;
inline constexpr double kLongestSoundSeconds = 2.0;

// How long a WAV image plays, from its header; a negative value when it is no WAV.
double WavSeconds(std::string_view wav);

class KeySoundCache {
  public:
    struct Sound {
        std::string_view wav;  // empty: nothing to play
        std::uint64_t id = 0;  // a new number whenever a file's bytes were read again
        std::string problem;   // Russian, UTF-8: a refused file, said the first time only
    };

    // The sound of `file`; throws FileError when a changed file cannot be read.
    Sound Get(const std::filesystem::path& file);
    // The sound of `file` as last read, without asking the file system; Get when none was.
    Sound Kept(const std::filesystem::path& file);

  private:
    struct Entry {
        std::uint64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::string wav;  // empty when refused
        std::uint64_t id = 0;
    };
    static Sound SoundOf(const Entry& entry);

    std::unordered_map<std::string, Entry> entries_;  // by the file's path, hashed: one a key
    std::uint64_t nextId_ = 1;
};

}  // namespace velaris
