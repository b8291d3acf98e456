#pragma once
// The one order of word lists, shared by sorting and by the completion lookup so that every
// word is found by its own beginning:
//  1. primary: the letters only, case ignored, "ё" right after "е" (Latin before Cyrillic);
//  2. secondary: the whole word, case ignored (equal here means the same word);
//  3. the bytes as stored, so that the order is total.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velaris {

// Weight of a letter (1..59); 0 for every other character.
std::uint8_t LetterWeight(char c);

int CompareWords(std::string_view a, std::string_view b);

// The first two levels only: 0 means the same word but for letter case (a duplicate).
int CompareWordsIgnoringCase(std::string_view a, std::string_view b);

// Ten letter weights, from letter `skipLetters` on, packed into 60 bits, most significant first
// (0 where the word has no more letters). Ordering by this key agrees with the primary order;
// equal keys need the next ten letters or CompareWords.
std::uint64_t PrimaryPrefixKey(std::string_view word, std::size_t skipLetters = 0);

// Letter weights of a fragment, the key of the completion lookup.
std::vector<std::uint8_t> LetterWeights(std::string_view text);

// Compares the letters of `word` with `weights`: < 0 when the word sorts before them, 0 when its
// letters begin with them, > 0 when it sorts after.
int CompareLetterPrefix(std::string_view word, const std::vector<std::uint8_t>& weights);

}  // namespace velaris
