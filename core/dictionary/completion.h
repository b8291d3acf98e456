#pragma once
// Word completion: the fragment at the caret, the first matching word, the offered case and
// pages of candidates.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/word_ranking.h"

namespace velaris {

inline constexpr std::size_t kFirstPageSize = 8;
inline constexpr std::size_t kNextPageSize = 21;

std::string KeepLetters(std::string_view text);

// The fragment at the caret (column = characters before the caret). Signs before the word's
// first letter or digit (an opening quote or bracket) are no part of it.
std::string WordAtCaret(std::string_view line, int column);

// Where the word at the caret stands in its line: from its first letter (signs and digits before
// it stay where they are) to the space after it or the line's end.
struct WordSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
WordSpan WordSpanAt(std::string_view line, int column);

// Position of the first word whose letters, case ignored, begin with the fragment's letters;
// nullopt when none does or the fragment holds no letter. O(log n) probes.
std::optional<std::size_t> FindFirstMatch(const DictionaryWords& words, std::string_view fragment);

// The word with the typed fragment's capitals carried over, all of it in capitals when the
// fragment's letters (two or more) are all capitals; never lower-cases the word.
std::string MatchCase(std::string_view typed, std::string_view word);

struct CandidatePageResult {
    std::vector<std::string> words;  // offered forms, in list order
    std::size_t next = 0;            // position after the last word taken
};

// Words from `start` on in list order that begin like `typed`, passing over the positions in
// `skip` (the ranked words the first page showed). The page ends with the last such word: it is
// shorter than `limit` (or empty) when the matches run out, and `next` then stays on the first
// word that does not match.
CandidatePageResult CandidatePage(const DictionaryWords& words, std::string_view typed,
                                  std::size_t start, std::size_t limit,
                                  const std::vector<std::size_t>& skip = {});

// The popup's first page: the words `ranking` finds most likely (their list positions go to
// `ranked`, so that later pages pass over them), then list order from `first`, the match the
// lookup found. Without a ranking, or with nothing known of the matches, it is list order alone.
CandidatePageResult FirstCandidatePage(const DictionaryWords& words, const WordRanking* ranking,
                                       std::string_view typed, std::size_t first,
                                       std::vector<std::size_t>& ranked);

// The ways to take a word from the popup: Down into the list, Down to its row, Enter; Tab for
// the first row; Alt with the row's digit for the first page's rows.
enum class TakeKeys { Arrows, Tab, AltDigit };

// Keys a take of popup row `row` (0 = first) costs, a chord counting as one key; nullopt when
// the method does not reach the row. The editor's tally and the keystroke benchmark both count
// takes by it.
std::optional<std::size_t> TakeCost(TakeKeys method, std::size_t row);

// 1-based position of the last space or digit before the caret, or 0.
std::size_t WordStartBefore(std::string_view line, int column);

}  // namespace velaris
