/*
 * Finds a UTF-16 pattern in a line, ignoring letter case by the code page's pairs and, if asked,
 * refusing matches that cut a word. Tables built once on first use from the page's own conversions
 * give each code unit below U+0500 its lower-case partner and whether it is a word character, and
 * a reverse table gives upper partners. TextMatcher folds the pattern once at construction, so a
 * comparison folds only the text, and every search confirms its candidates through MatchesAt.
 */
#include "core/text/text_search.h"

#include <algorithm>
#include <array>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

// Every letter of the page with a case partner is below U+0500, so one small table, taken from
// the page's own pairs, holds all of them.
constexpr char16_t kTableEnd = 0x500;

struct Tables {
    std::array<char16_t, kTableEnd> lower{};
    std::array<bool, kTableEnd> word{};
};

const Tables& PageTables() {
    static const Tables tables = [] {
        Tables t;
        for (char16_t c = 0; c < kTableEnd; ++c) {
            // Start from identity and the general rule; the second loop then overwrites every code
            // point the page produces with the page's own case pair and word rule.
            t.lower[c] = c;
            // Outside the page: the Latin letters and marks of other alphabets.
            t.word[c] = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        }
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const char32_t u = Cp1251ToUnicode(byte);
            if (u == 0 || u >= kTableEnd) continue;
            t.lower[u] = static_cast<char16_t>(Cp1251ToUnicode(ToLower(byte)));
            t.word[u] = IsLetter(byte) || ToUpper(byte) != ToLower(byte) ||
                        (b >= '0' && b <= '9') || b == '_';
        }
        return t;
    }();
    return tables;
}

// The upper-case letter that folds to `lower`, or `lower` itself when there is none.
char16_t Partner(char16_t lower) {
    static const std::array<char16_t, kTableEnd> upper = [] {
        std::array<char16_t, kTableEnd> t{};
        for (char16_t c = 0; c < kTableEnd; ++c) t[c] = c;
        for (char16_t c = 0; c < kTableEnd; ++c) {
            // Each folded pair is inverted, so a lower-case letter maps back to an upper-case
            // letter that folds to it.
            if (PageTables().lower[c] != c) t[PageTables().lower[c]] = c;
        }
        return t;
    }();
    return lower < kTableEnd ? upper[lower] : lower;
}

}  // namespace

char16_t FoldCase(char16_t c) {
    return c < kTableEnd ? PageTables().lower[c] : c;
}

bool IsWordCharacter(char16_t c) {
    if (c < kTableEnd) return PageTables().word[c];
    const bool sign = (c >= 0x2000 && c <= 0x2BFF) ||  // punctuation, symbols, arrows, shapes
                      (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
                      (c >= 0xD800 && c <= 0xDFFF) ||  // halves of pairs (emoji mostly)
                      (c >= 0xFE00 && c <= 0xFE6F) ||  // selectors, small and vertical forms
                      (c >= 0xFF00 && c <= 0xFF0F) || c >= 0xFFF0;
    return !sign;
}

TextMatcher::TextMatcher(std::u16string_view pattern, SearchOptions options)
    : pattern_(pattern), options_(options) {
    if (!options_.matchCase) {
        for (char16_t& c : pattern_) c = FoldCase(c);
    }
}

bool TextMatcher::MatchesAt(std::u16string_view text, std::size_t at) const {
    if (pattern_.empty() || at > text.size() || text.size() - at < pattern_.size()) return false;
    const Tables& tables = PageTables();
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        const char16_t c = text[at + i];
        // The pattern is already folded, so only the text's unit is folded here; units at or above
        // U+0500 are compared as they are.
        const char16_t folded = options_.matchCase || c >= kTableEnd ? c : tables.lower[c];
        if (folded != pattern_[i]) return false;
    }
    if (!options_.wholeWord) return true;
    const std::size_t end = at + pattern_.size();
    const bool cutsStart = at > 0 && IsWordCharacter(text[at - 1]) && IsWordCharacter(text[at]);
    // For example "кот" at 0 of "котёл" fails here: its last unit "т" and the next unit "ё" are
    // both word characters.
    const bool cutsEnd =
        end < text.size() && IsWordCharacter(text[end - 1]) && IsWordCharacter(text[end]);
    return !cutsStart && !cutsEnd;
}

std::size_t TextMatcher::FindNext(std::u16string_view text, std::size_t from) const {
    if (pattern_.empty() || text.size() < pattern_.size()) return npos;
    const std::size_t last = text.size() - pattern_.size();
    // Only the places whose first character could match are tried.
    const char16_t first = pattern_[0];
    // With case ignored, only the folded first unit and its upper partner can start a match, so
    // MatchesAt is skipped elsewhere; a `from` past `last` skips the loop and gives npos.
    const char16_t firstUpper = options_.matchCase ? first : Partner(first);
    for (std::size_t at = from; at <= last; ++at) {
        const char16_t c = text[at];
        if ((c == first || c == firstUpper) && MatchesAt(text, at)) return at;
    }
    return npos;
}

std::size_t TextMatcher::FindPrevious(std::u16string_view text, std::size_t before) const {
    if (pattern_.empty() || text.size() < pattern_.size() || before == 0) return npos;
    // Candidates run downward from the smaller of before - 1 and the last start that fits: in a
    // 10-unit text with a 3-unit pattern and before = 5 they are 4 down to 0. A match found may
    // end after `before`.
    for (std::size_t at = std::min(before - 1, text.size() - pattern_.size()) + 1; at-- > 0;) {
        if (MatchesAt(text, at)) return at;
    }
    return npos;
}

std::vector<std::size_t> TextMatcher::FindAll(std::u16string_view text) const {
    std::vector<std::size_t> starts;
    // Resuming at the end of each match keeps matches from overlapping: "аа" in "ааа" yields only
    // 0, since no start from 2 on fits.
    for (std::size_t at = FindNext(text); at != npos; at = FindNext(text, at + pattern_.size())) {
        starts.push_back(at);
    }
    return starts;
}

}  // namespace velaris
