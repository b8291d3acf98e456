#pragma once
// English words, for telling an English word typed on purpose from a Russian one typed on the US
// layout: the distribution's word list (wamerican), lower case, sorted, in one buffer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velaris {

inline constexpr char kEnglishWordsFile[] = "/usr/share/dict/american-english";

class EnglishWords {
  public:
    // One word a line. Entries with an apostrophe ("cat's") or a character other than a Latin
    // letter are left out, and so are the one-letter entries but "a" and "I", which the list
    // holds for every letter.
    static EnglishWords FromLines(std::string_view text);

    // Letter case ignored; `word` is code page 1251, so Cyrillic is never found.
    bool Holds(std::string_view word) const;

    std::size_t size() const { return starts_.size(); }
    std::size_t MemoryBytes() const;

  private:
    std::string_view At(std::size_t i) const;

    std::string letters_;                // the words in order, lower case, each ending in '\n'
    std::vector<std::uint32_t> starts_;  // each word's start in letters_
};

// The list from `file`, or nullopt when the file is not there (the package is not installed),
// which the editor tells the typist. Throws FileError when it is there but cannot be read.
std::optional<EnglishWords> ReadEnglishWords(const std::filesystem::path& file = kEnglishWordsFile);

}  // namespace velaris
