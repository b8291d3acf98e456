/*
 * Builds the English word list from a text of one word per line and answers membership by binary
 * search. FromLines filters each line, lowers it into a scratch buffer, and sorts and deduplicates
 * views into that buffer. It then copies the survivors into letters_, each followed by '\n', with
 * starts_ holding their offsets. At slices a word back out using the next word's start, and Holds
 * lowers its query the same way before searching, so both sides compare as lower-case ASCII.
 */
#include "core/dictionary/english_words.h"

#include <algorithm>

#include "core/files/file_io.h"

namespace velaris {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

EnglishWords EnglishWords::FromLines(std::string_view text) {
    std::string lowered;
    lowered.reserve(text.size());
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || !std::all_of(line.begin(), line.end(), IsAsciiLetter)) continue;
        if (line.size() == 1 && line != "a" && line != "I") continue;
        const std::size_t at = lowered.size();
        for (const char c : line) lowered += AsciiLower(c);
        words.emplace_back(lowered.data() + at, line.size());  // reserved: no reallocation
    }
    std::sort(words.begin(), words.end());
    // Sorting first lets unique drop words that differed only in letter case: "Apple" and "apple"
    // both become "apple" and leave one entry.
    words.erase(std::unique(words.begin(), words.end()), words.end());

    EnglishWords list;
    list.starts_.reserve(words.size());
    list.letters_.reserve(lowered.size() + words.size());
    for (const std::string_view word : words) {
        list.starts_.push_back(static_cast<std::uint32_t>(list.letters_.size()));
        list.letters_ += word;
        list.letters_ += '\n';
    }
    return list;
}

std::string_view EnglishWords::At(std::size_t i) const {
    // A word ends one byte before the next word's start, or the buffer's end, which drops its
    // '\n'. For example, with letters "cat\ndogs\n" and starts {0, 4}, At(0) spans 0..3 and gives
    // "cat".
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : letters_.size();
    return std::string_view(letters_).substr(starts_[i], end - 1 - starts_[i]);
}

bool EnglishWords::Holds(std::string_view word) const {
    // The fixed 64-byte buffer bounds the query, so longer words are answered false before any
    // copying.
    if (word.empty() || word.size() > 64) return false;
    char buffer[64];
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (!IsAsciiLetter(word[i])) return false;
        buffer[i] = AsciiLower(word[i]);
    }
    const std::string_view lower(buffer, word.size());
    // Lower-bound search: low ends at the first word not below `lower`, so a match can only be
    // there.
    std::size_t low = 0, high = starts_.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (At(mid) < lower) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low < starts_.size() && At(low) == lower;
}

std::size_t EnglishWords::MemoryBytes() const {
    return letters_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

std::optional<EnglishWords> ReadEnglishWords(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileIfExists(file);
    if (!bytes) return std::nullopt;
    return EnglishWords::FromLines(*bytes);
}

}  // namespace velaris
