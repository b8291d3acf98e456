#pragma once
// Spelling on the page: which words of a paragraph are checked, and which of them are unknown to
// every list the typist has (a spelling dictionary, the active word list, the words accepted for
// this program folder). The spelling dictionaries stand behind Speller, so the rules know nothing
// of the library that reads them. Text is code page 1251.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/word_ranking.h"
#include "core/typing/kept_words.h"

namespace velaris {

// What the option says when the Russian spelling dictionary is not installed (UTF-8).
inline constexpr char kInstallSpellingHint[] = "Установите пакет hunspell-ru";

// The words the typist accepted with «Пропустить везде», one file per program folder.
inline constexpr char kAcceptedWordsFileUtf8[] = "пропускать при проверке.txt";

// A spelling dictionary of one language.
class Speller {
  public:
    virtual ~Speller() = default;
    virtual bool Knows(std::string_view word) const = 0;
    // Its corrections, best first (may be empty).
    virtual std::vector<std::string> Suggest(std::string_view word) const = 0;
};

struct SpellingSources {
    const Speller* russian = nullptr;
    const Speller* english = nullptr;  // none: Latin words are left alone
    // The active word list (letter case ignored); empty: no list.
    std::function<bool(std::string_view)> inWordList;
    const KeptWords* accepted = nullptr;
};

// A word of a paragraph: its first byte and its length.
struct WordRange {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t end() const { return begin + length; }
    bool operator==(const WordRange&) const = default;
};

// The words of `paragraph` a spelling check looks at: runs of letters, a hyphen or an apostrophe
// between letters kept inside. Left out: one-letter words and every piece of a chunk between
// spaces that holds a digit, "@", "/" or a dot between Latin letters (numbers, codes, addresses,
// file names), or a character the page lacks.
std::vector<WordRange> WordsToCheck(std::string_view paragraph);

// The word being typed: the caret (bytes before it in the paragraph) inside it or at its end.
bool IsBeingTyped(const WordRange& word, std::optional<std::size_t> caret);

// Whether `word` is unknown: Cyrillic to the Russian dictionary, Latin to the English one (a
// Latin word without it is never unknown, a word of both alphabets always is), and to the word
// list and the accepted words alike.
bool IsMisspelt(std::string_view word, const SpellingSources& sources);

// The checked words of `paragraph` that are unknown, the word being typed left out.
std::vector<WordRange> MisspeltWords(std::string_view paragraph, std::optional<std::size_t> caret,
                                     const SpellingSources& sources);

// IsMisspelt with each word's answer kept: a paragraph checked again after a keystroke asks the
// dictionaries only about its new words. Forget when a list changes.
class SpellingVerdicts {
  public:
    bool IsMisspelt(std::string_view word, const SpellingSources& sources);
    // The answer kept for `word`, without asking; nullopt when it was never asked about.
    std::optional<bool> Known(std::string_view word) const;
    std::vector<WordRange> MisspeltWords(std::string_view paragraph,
                                         const SpellingSources& sources);
    void Forget() { verdicts_.clear(); }

  private:
    std::unordered_map<std::string, bool> verdicts_;
};

// Up to `limit` corrections of `word`, in its letter case: words of the active list close to it
// (the ranking's likeliest first, then list order), then the Russian or English dictionary's.
inline constexpr std::size_t kSuggestionCount = 8;
std::vector<std::string> SpellingSuggestions(std::string_view word, const SpellingSources& sources,
                                             const DictionaryWords* list,
                                             const WordRanking* ranking,
                                             std::size_t limit = kSuggestionCount);

// Edits (insert, delete, replace, swap of neighbours) between two words, letter case ignored;
// anything above `bound` is returned as bound + 1.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t bound);

}  // namespace velaris
