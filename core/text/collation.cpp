/*
 * Gives each code page 1251 letter a weight and builds three comparison levels on it. The primary
 * level compares letters only, the secondary compares whole words without regard to case with
 * non-letters after letters, and CompareWords breaks any remaining tie on raw bytes.
 * PrimaryPrefixKey, LetterWeights and CompareLetterPrefix expose the same weights, so a list
 * sorted by CompareWords can be searched by a word's beginning.
 */
#include "core/text/collation.h"

#include <algorithm>
#include <array>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

constexpr unsigned kYoWeight = 33;  // between е (32) and ж (34)

constexpr std::array<std::uint8_t, 256> MakeLetterWeights() {
    std::array<std::uint8_t, 256> w{};
    // Latin a-z take weights 1..26 in both cases.
    for (int c = 0; c < 26; ++c) w['a' + c] = w['A' + c] = static_cast<std::uint8_t>(1 + c);
    for (int c = 0; c < 32; ++c) {
        // Cyrillic lower case 0xE0.. and upper case 0xC0.. share weights; from c = 6 on, one is
        // skipped to leave 33 free, so the weights run 27..32, then 34..59.
        const int weight = 27 + c + (c >= 6 ? 1 : 0);  // а..е, then ж..я after ё
        w[0xE0 + c] = w[0xC0 + c] = static_cast<std::uint8_t>(weight);
    }
    w[0xB8] = w[0xA8] = kYoWeight;
    return w;
}

constexpr std::array<std::uint8_t, 256> kWeights = MakeLetterWeights();

// Secondary weights: letters keep their letter weight, other characters follow all letters.
unsigned SecondaryWeight(char c) {
    const std::uint8_t w = kWeights[static_cast<unsigned char>(c)];
    // A non-letter gets 64 plus its lowered byte, above every letter weight (at most 59), so
    // non-letters sort after letters.
    return w != 0 ? w : 64u + static_cast<unsigned char>(ToLower(c));
}

// Next letter weight at or after `i`, or 0 at the end.
inline std::uint8_t NextLetter(std::string_view s, std::size_t& i) {
    while (i < s.size()) {
        // i moves past every byte read, including the letter returned, so the next call resumes
        // after it.
        const std::uint8_t w = kWeights[static_cast<unsigned char>(s[i++])];
        if (w != 0) return w;
    }
    return 0;
}

int ComparePrimary(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        const std::uint8_t wa = NextLetter(a, i);
        const std::uint8_t wb = NextLetter(b, j);
        // A word that runs out of letters reads 0, so a word whose letters are a prefix of
        // another's sorts first.
        if (wa != wb) return wa < wb ? -1 : 1;
        if (wa == 0) return 0;
    }
}

int CompareSecondary(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned wa = SecondaryWeight(a[i]);
        const unsigned wb = SecondaryWeight(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // When one word is equal to the start of the other, the shorter word sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::uint8_t LetterWeight(char c) {
    return kWeights[static_cast<unsigned char>(c)];
}

int CompareWordsIgnoringCase(std::string_view a, std::string_view b) {
    if (int r = ComparePrimary(a, b)) return r;
    return CompareSecondary(a, b);
}

int CompareWords(std::string_view a, std::string_view b) {
    if (int r = CompareWordsIgnoringCase(a, b)) return r;
    // Raw bytes decide only what the first two levels call equal, such as "Дом" against "дом".
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::uint64_t PrimaryPrefixKey(std::string_view word, std::size_t skipLetters) {
    std::uint64_t key = 0;
    // Ten 6-bit slots run from bit 54 down to bit 0: "ab" gives 1 << 54 | 2 << 48, and after the
    // tenth letter the loop stops.
    int shift = 54;
    for (char c : word) {
        const std::uint8_t w = kWeights[static_cast<unsigned char>(c)];
        if (w == 0) continue;
        if (skipLetters > 0) {
            --skipLetters;
            continue;
        }
        key |= static_cast<std::uint64_t>(w) << shift;
        shift -= 6;
        if (shift < 0) break;
    }
    return key;
}

std::vector<std::uint8_t> LetterWeights(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (char c : text) {
        if (const std::uint8_t w = kWeights[static_cast<unsigned char>(c)]) out.push_back(w);
    }
    return out;
}

int CompareLetterPrefix(std::string_view word, const std::vector<std::uint8_t>& weights) {
    std::size_t i = 0;
    for (const std::uint8_t p : weights) {
        const std::uint8_t w = NextLetter(word, i);
        // A word whose letters end early reads 0, which sorts it before the prefix.
        if (w != p) return w < p ? -1 : 1;
    }
    return 0;
}

}  // namespace velaris
