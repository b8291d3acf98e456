/*
 * Decides which words of a code page 1251 paragraph are checked, whether each is misspelt, and
 * what corrections to offer. WordsToCheck splits on spaces, discards chunks that look like
 * numbers, codes or paths, and pulls letter runs out of the rest. IsMisspelt then consults the
 * word lists and the Speller of the word's alphabet, falling back to checking each hyphenated
 * part. SpellingVerdicts caches IsMisspelt answers per exact word until Forget or a size cap
 * clears them. SpellingSuggestions merges close words from a sorted word list, bounded by
 * EditDistance, with the Speller's own corrections.
 */
#include "core/spelling/spelling.h"

#include <algorithm>

#include "core/dictionary/completion.h"
#include "core/text/collation.h"
#include "core/text/cp1251.h"
#include "core/typing/key_layouts.h"

namespace velaris {
namespace {

constexpr char kRightQuote = '\x92';  // ’, an apostrophe as typographic quotes type it

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsJoiner(char c) {
    // A joiner only joins when a letter follows it; WordsToCheck checks that, so a trailing hyphen
    // ends the word before it.
    return c == '-' || c == '\'' || c == kRightQuote;
}

// A chunk between spaces that is no prose: a number, a code, an address, a file name.
bool IsNoProse(std::string_view chunk) {
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        const char c = chunk[i];
        // One such character anywhere rejects the whole chunk, so "abc2def" yields no words at
        // all.
        if (IsDigit(c) || c == '@' || c == '/' || c == '\\' || c == '_' || c == kPlaceholder) {
            return true;
        }
        // A dot counts only between two Latin letters: "file.txt" is rejected, while "word." or
        // "конец." is kept, because its dot is last.
        if (c == '.' && i > 0 && i + 1 < chunk.size() && IsLatinLetter(chunk[i - 1]) &&
            IsLatinLetter(chunk[i + 1])) {
            return true;
        }
    }
    return false;
}

bool HasLatin(std::string_view word) {
    return std::any_of(word.begin(), word.end(), IsLatinLetter);
}

bool HasCyrillic(std::string_view word) {
    return std::any_of(word.begin(), word.end(), IsCyrillicLetter);
}

// The dictionaries know the straight apostrophe only.
std::string ForDictionary(std::string_view word) {
    std::string out(word);
    std::replace(out.begin(), out.end(), kRightQuote, '\'');
    return out;
}

bool InLists(std::string_view word, const SpellingSources& sources) {
    // An empty std::function or a null accepted list is skipped rather than called.
    return (sources.inWordList && sources.inWordList(word)) ||
           (sources.accepted && sources.accepted->Holds(word));
}

}  // namespace

std::vector<WordRange> WordsToCheck(std::string_view paragraph) {
    std::vector<WordRange> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && IsSpace(paragraph[i])) ++i;
        const std::size_t chunkBegin = i;
        while (i < paragraph.size() && !IsSpace(paragraph[i])) ++i;
        const std::string_view chunk = paragraph.substr(chunkBegin, i - chunkBegin);
        // An empty chunk occurs only after trailing spaces; either way i already points past it,
        // so the loop goes on to the next chunk.
        if (chunk.empty() || IsNoProse(chunk)) continue;
        for (std::size_t j = 0; j < chunk.size();) {
            // Leading punctuation, such as a quote or a bracket, is stepped over.
            if (!IsLetter(chunk[j])) {
                ++j;
                continue;
            }
            const std::size_t begin = j;
            // A joiner is taken only when a letter follows it, so "из-за" stays one word, while a
            // final "-" or a double "--" ends it.
            while (j < chunk.size() &&
                   (IsLetter(chunk[j]) ||
                    (IsJoiner(chunk[j]) && j + 1 < chunk.size() && IsLetter(chunk[j + 1])))) {
                ++j;
            }
            // One-letter runs are dropped; adding chunkBegin makes begin count from the start of
            // the paragraph.
            if (j - begin > 1) words.push_back({chunkBegin + begin, j - begin});
        }
    }
    return words;
}

bool IsBeingTyped(const WordRange& word, std::optional<std::size_t> caret) {
    // end() is included, so a caret right after the last letter still marks the word as being
    // typed.
    return caret && *caret >= word.begin && *caret <= word.end();
}

bool IsMisspelt(std::string_view word, const SpellingSources& sources) {
    const bool latin = HasLatin(word), cyrillic = HasCyrillic(word);
    // Latin-only words are never flagged when there is no English speller.
    if (latin && !cyrillic && !sources.english) return false;
    // The lists are checked before the alphabet test, so an accepted word of mixed alphabets is
    // not flagged.
    if (InLists(word, sources)) return false;
    // A mixed-alphabet word that no list holds is flagged without asking a dictionary.
    if (latin && cyrillic) return true;
    const Speller* speller = latin ? sources.english : sources.russian;
    // With no Russian speller, words without Latin letters are never flagged.
    if (!speller) return false;
    const std::string asked = ForDictionary(word);
    if (speller->Knows(asked)) return false;
    // A hyphenated word the dictionary lacks whole is right when each of its parts is.
    if (asked.find('-') == std::string::npos) return true;
    std::size_t start = 0;
    // "северо-западный" splits into "северо" and "западный"; start <= size lets a trailing hyphen
    // produce a final empty part, which is skipped.
    while (start <= asked.size()) {
        const std::size_t end = std::min(asked.find('-', start), asked.size());
        const std::string_view part = std::string_view(asked).substr(start, end - start);
        // A part passes if the speller or the lists know it, and the first unknown part flags the
        // whole word.
        if (!part.empty() && !speller->Knows(part) && !InLists(part, sources)) return true;
        start = end + 1;
    }
    return false;
}

std::vector<WordRange> MisspeltWords(std::string_view paragraph, std::optional<std::size_t> caret,
                                     const SpellingSources& sources) {
    std::vector<WordRange> misspelt;
    for (const WordRange& word : WordsToCheck(paragraph)) {
        if (IsBeingTyped(word, caret)) continue;
        if (IsMisspelt(paragraph.substr(word.begin, word.length), sources)) {
            misspelt.push_back(word);
        }
    }
    return misspelt;
}

bool SpellingVerdicts::IsMisspelt(std::string_view word, const SpellingSources& sources) {
    // A long session of varied text stays within a few megabytes.
    if (verdicts_.size() > 200'000) verdicts_.clear();
    // try_emplace inserts a placeholder only for a new word, so a known word costs one lookup;
    // keys are exact, so case variants are cached apart.
    const auto [at, added] = verdicts_.try_emplace(std::string(word), false);
    // Qualified so as to reach the free IsMisspelt rather than this member of the same name.
    if (added) at->second = velaris::IsMisspelt(word, sources);
    return at->second;
}

std::optional<bool> SpellingVerdicts::Known(std::string_view word) const {
    const auto at = verdicts_.find(std::string(word));
    if (at == verdicts_.end()) return std::nullopt;
    return at->second;
}

std::vector<WordRange> SpellingVerdicts::MisspeltWords(std::string_view paragraph,
                                                       const SpellingSources& sources) {
    std::vector<WordRange> misspelt;
    for (const WordRange& word : WordsToCheck(paragraph)) {
        // There is no caret here, so the word being typed is checked and cached like any other.
        if (IsMisspelt(paragraph.substr(word.begin, word.length), sources)) {
            misspelt.push_back(word);
        }
    }
    return misspelt;
}

std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t bound) {
    const std::size_t n = a.size(), m = b.size();
    // The length gap alone can exceed the bound: "ab" against "abcde" with bound 2 returns 3 at
    // once.
    if ((n > m ? n - m : m - n) > bound) return bound + 1;
    // Three rows of the optimal-string-alignment table.
    std::vector<std::size_t> twoBack(m + 1), back(m + 1), row(m + 1);
    // back starts as row 0, the distance from the empty prefix of a to each prefix of b.
    for (std::size_t j = 0; j <= m; ++j) back[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = ToLower(a[i - 1]) == ToLower(b[j - 1]);
            // Deletion, insertion, or match/replace, compared after ToLower, so "Дом" and "дом"
            // are 0 apart.
            row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + (same ? 0 : 1)});
            // A swap of neighbours costs one edit through twoBack, so "ab" to "ba" is 1; i > 1
            // ensures twoBack holds a real row.
            if (i > 1 && j > 1 && ToLower(a[i - 1]) == ToLower(b[j - 2]) &&
                ToLower(a[i - 2]) == ToLower(b[j - 1])) {
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
            }
            least = std::min(least, row[j]);
        }
        // Every cell of this row exceeds the bound, and later rows cannot be smaller, so the walk
        // stops early.
        if (least > bound) return bound + 1;
        // The three buffers rotate: back becomes the row before last, row becomes back, and the
        // old twoBack is reused as scratch.
        std::swap(twoBack, back);
        std::swap(back, row);
    }
    // After the last swap, back holds the final row.
    return std::min(back[m], bound + 1);
}

std::vector<std::string> SpellingSuggestions(std::string_view word, const SpellingSources& sources,
                                             const DictionaryWords* list,
                                             const WordRanking* ranking, std::size_t limit) {
    std::vector<std::string> out;
    // The dictionary's corrections keep a few rows whatever the list offers.
    const std::size_t listLimit = limit > 3 ? limit - 3 : limit;
    std::size_t upTo = listLimit;
    auto add = [&](std::string_view found) {
        // upTo is read at each call, so raising it later lets dictionary corrections fill the
        // remaining rows.
        if (out.size() >= upTo || found.empty()) return;
        // Each candidate is recased like the typed word; one that equals the word, or a
        // case-insensitive duplicate of an earlier one, is dropped.
        const std::string offered = MatchCase(word, found);
        if (offered == word) return;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& s) {
            return ToLower(s) == ToLower(offered);
        });
        if (!seen) out.push_back(offered);
    };
    // A short word is close at one edit, a longer one at two.
    const std::size_t bound = word.size() <= 4 ? 1 : 2;
    auto close = [&](std::string_view candidate) {
        return EditDistance(word, candidate, bound) <= bound;
    };
    // Candidates come only from a sorted list, where words with the same first letter form one
    // contiguous range.
    if (list && list->mode() == WordListMode::Sorted && !word.empty()) {
        const std::string first(1, word.front());
        if (ranking) {
            for (const std::string& ranked :
                 ranking->Best(LetterWeights(first), listLimit, [&](std::string_view candidate) {
                     return close(candidate) && list->Find(candidate).has_value();
                 })) {
                add(ranked);
            }
        }
        // The words that begin with the same letter, nearest first; the range of a common
        // letter in a full-form list is large, so the walk has a bound.
        if (const std::optional<std::size_t> start = FindFirstMatch(*list, first)) {
            const std::vector<std::uint8_t> key = LetterWeights(first);
            std::vector<std::pair<std::size_t, std::size_t>> near;  // distance, position
            // At most 300000 entries past the first match are scanned.
            const std::size_t stop = std::min(list->size(), *start + 300'000);
            for (std::size_t i = *start; i < stop; ++i) {
                const std::string_view candidate = (*list)[i];
                // The list is sorted by letters, so the first entry whose first letter differs
                // ends the range.
                if (CompareLetterPrefix(candidate, key) != 0) break;
                const std::size_t d = EditDistance(word, candidate, bound);
                if (d <= bound) near.emplace_back(d, i);
            }
            // stable_sort keeps list order among entries at equal distance.
            std::stable_sort(near.begin(), near.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [d, i] : near) add((*list)[i]);
        }
    }
    const Speller* speller =
        HasLatin(word) && !HasCyrillic(word) ? sources.english : sources.russian;
    // From here on, the dictionary's corrections may fill the rows up to the full limit.
    upTo = limit;
    if (speller && out.size() < limit) {
        // Corrections pass through add, so any the list already offered are not repeated.
        for (const std::string& s : speller->Suggest(ForDictionary(word))) add(s);
    }
    return out;
}

}  // namespace velaris
