#pragma once
// Word completion: the fragment at the caret, the first matching word, the offered case and
// pages of candidates.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_words.h"

namespace velaris {

inline constexpr std::size_t kFirstPageSize = 8;
inline constexpr std::size_t kNextPageSize = 21;

std::string KeepLetters(std::string_view text);

// The fragment at the caret (column = characters before the caret).
std::string WordAtCaret(std::string_view line, int column);

// Position of the first word whose letters, case ignored, begin with the fragment's letters;
// nullopt when none does or the fragment holds no letter. O(log n) probes.
std::optional<std::size_t> FindFirstMatch(const DictionaryWords& words, std::string_view fragment);

// The word with the typed fragment's capitals carried over; never lower-cases the word.
std::string MatchCase(std::string_view typed, std::string_view word);

struct CandidatePageResult {
    std::vector<std::string> words;  // offered forms, in list order
    std::size_t next = 0;            // position after the last word taken
};

CandidatePageResult CandidatePage(const DictionaryWords& words, std::string_view typed,
                                  std::size_t start, std::size_t limit);

// 1-based position of the last space or digit before the caret, or 0.
std::size_t WordStartBefore(std::string_view line, int column);

}  // namespace velaris
