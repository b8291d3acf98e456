/*
 * Supplies word completion over the dictionary's list, in which the words that begin alike stand
 * together. WordAtCaret takes the typed fragment. FindFirstMatch binary-searches for its first
 * match. FirstCandidatePage puts the ranked words first and records their positions, then fills
 * the rest in list order; CandidatePage continues from `next` and passes over those recorded
 * positions. MatchCase carries the fragment's capitals onto each offered word. TakeCost counts the
 * keys a popup take costs.
 */
#include "core/dictionary/completion.h"

#include <algorithm>

#include "core/text/collation.h"
#include "core/text/cp1251.h"

namespace velaris {
namespace {

// A negative column gives 0 and one past the end gives the line's size, so the substr calls that
// follow stay in range.
std::size_t ClampColumn(std::string_view line, int column) {
    return static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(line.size())));
}

}  // namespace

std::string KeepLetters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsLetter(c)) out += c;
    }
    return out;
}

std::string WordAtCaret(std::string_view line, int column) {
    std::string fragment;
    // With no space anywhere, the whole line is the fragment wherever the caret stands.
    if (line.find(' ') == std::string_view::npos) {
        fragment = line;
    } else {
        const std::size_t caret = ClampColumn(line, column);
        std::string_view left = line.substr(0, caret);
        if (const std::size_t space = left.rfind(' '); space != std::string_view::npos) {
            left.remove_prefix(space + 1);
        }
        std::string_view right = line.substr(caret);
        right = right.substr(0, right.find(' '));
        // Only the part before the caret is stripped to letters; the part after it is kept up to
        // the next space. For "x.ab|cd e", left "x.ab" becomes "xab" and right is "cd", giving
        // "xabcd".
        fragment = KeepLetters(left) + std::string(right);
    }
    // A quote or bracket before the word would shift the typed capitals off their letters.
    const auto word = std::find_if(fragment.begin(), fragment.end(),
                                   [](char c) { return IsLetter(c) || (c >= '0' && c <= '9'); });
    fragment.erase(fragment.begin(), word);
    return fragment;
}

WordSpan WordSpanAt(std::string_view line, int column) {
    const std::size_t caret = ClampColumn(line, column);
    // The span starts after the last space or digit before the caret and ends at the first space
    // at or after the caret.
    WordSpan span{WordStartBefore(line, column), line.find(' ', caret)};
    if (span.end == std::string_view::npos) span.end = line.size();
    while (span.begin < span.end && !IsLetter(line[span.begin])) ++span.begin;
    return span;
}

std::optional<std::size_t> FindFirstMatch(const DictionaryWords& words, std::string_view fragment) {
    const std::vector<std::uint8_t> key = LetterWeights(fragment);
    if (key.empty()) return std::nullopt;
    std::size_t lo = 0, hi = words.size();
    // A lower bound: it stops on the first word that does not compare below the key, which works
    // only because matching words are contiguous in the list.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareLetterPrefix(words[mid], key) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // The lower bound may land on a word past all matches, so it is checked once more.
    if (lo < words.size() && CompareLetterPrefix(words[lo], key) == 0) return lo;
    return std::nullopt;
}

std::string MatchCase(std::string_view typed, std::string_view word) {
    std::size_t letters = 0, capitals = 0;
    for (const char c : typed) {
        if (!IsLetter(c)) continue;
        ++letters;
        if (IsUpper(c)) ++capitals;
    }
    // A single capital, as in "П", does not capitalise the whole word; only the loop below raises
    // its first letter.
    if (letters >= 2 && capitals == letters) return ToUpper(word);
    std::string out(word);
    // Capitals are copied by position, so typed[k] governs word[k]; a sign before the letters
    // would shift them.
    const std::size_t n = std::min(typed.size(), out.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (IsUpper(typed[k])) out[k] = ToUpper(out[k]);
    }
    return out;
}

CandidatePageResult CandidatePage(const DictionaryWords& words, std::string_view typed,
                                  std::size_t start, std::size_t limit,
                                  const std::vector<std::size_t>& skip) {
    CandidatePageResult page;
    page.next = start;
    const std::vector<std::uint8_t> key = LetterWeights(typed);
    // The words that begin like the fragment stand together in the list.
    while (page.next < words.size() && page.words.size() < limit &&
           CompareLetterPrefix(words[page.next], key) == 0) {
        const std::size_t at = page.next++;
        // A skipped position still advances `next`, so a later page will not meet it again.
        if (std::find(skip.begin(), skip.end(), at) != skip.end()) continue;
        page.words.push_back(MatchCase(typed, words[at]));
    }
    return page;
}

CandidatePageResult FirstCandidatePage(const DictionaryWords& words, const WordRanking* ranking,
                                       std::string_view typed, std::size_t first,
                                       std::vector<std::size_t>& ranked) {
    // Clearing first keeps positions from an earlier popup out of this page's skip list.
    ranked.clear();
    CandidatePageResult page;
    if (ranking) {
        const std::vector<std::string> best =
            ranking->Best(LetterWeights(typed), kFirstPageSize, [&](std::string_view word) {
                const std::optional<std::size_t> at = words.Find(word);
                // Words missing from the list or already taken are refused; each accepted one has
                // its position recorded.
                if (!at || std::find(ranked.begin(), ranked.end(), *at) != ranked.end()) {
                    return false;
                }
                ranked.push_back(*at);
                return true;
            });
        for (std::size_t at : ranked) page.words.push_back(MatchCase(typed, words[at]));
    }
    CandidatePageResult rest =
        CandidatePage(words, typed, first, kFirstPageSize - page.words.size(), ranked);
    page.words.insert(page.words.end(), rest.words.begin(), rest.words.end());
    page.next = rest.next;
    return page;
}

std::optional<std::size_t> TakeCost(TakeKeys method, std::size_t row) {
    switch (method) {
        case TakeKeys::Arrows:
            // Down into the list, one Down per row below the first, then Enter: row 0 costs 2 keys
            // and row 3 costs 5.
            return row + 2;
        case TakeKeys::Tab:
            if (row == 0) return 1;
            break;
        case TakeKeys::AltDigit:
            if (row < kFirstPageSize) return 1;
            break;
    }
    return std::nullopt;
}

std::size_t WordStartBefore(std::string_view line, int column) {
    const std::string_view before = line.substr(0, ClampColumn(line, column));
    // Digits end a word as spaces do. For "abc12de" with column 7, the last '2' is at index 4, so
    // 5 is returned.
    const std::size_t at = before.find_last_of(" 0123456789");
    return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace velaris
