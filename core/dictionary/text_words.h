#pragma once
// Words of running text, as the ranking learns them: maximal runs of letters (the completion's
// letters), a sentence's end or an empty line breaking the context between two of them.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/word_ranking.h"

namespace velaris {

// ".", "!", "?" or "…": the next word begins a sentence.
bool EndsSentence(char c);

// A file's bytes as code page 1251: read as UTF-8 when they are clean UTF-8 (as documents are
// read), characters the page has no code for becoming spaces.
std::string TextAsCp1251(std::string_view bytes);

// Calls `word` for each word of `text`, with whether a sentence ended since the previous word.
void ForEachWord(std::string_view text,
                 const std::function<void(std::string_view word, bool newSentence)>& word);

// The same for a text that comes in pieces, each ending between two words: the sentence and
// line state carries from one piece to the next.
class WordSplitter {
  public:
    void Feed(std::string_view text,
              const std::function<void(std::string_view word, bool newSentence)>& word);

  private:
    bool newSentence_ = true;
    bool lineEmpty_ = true;
};

// One word the typist finished: learned when `words` holds it, else the context breaks (a word
// the dictionary lacks teaches nothing). Returns whether it was learned.
bool LearnTypedWord(WordRanking& ranking, const DictionaryWords& words, std::string_view word);

struct TextLearned {
    bool finished = true;     // false: `progress` asked to stop
    std::size_t words = 0;    // words read
    std::size_t learned = 0;  // of them, words the dictionary holds
};

// Learns every word of `text` that `words` holds. `progress` gets the share of the text done
// now and then and returns false to stop; the words learned until then stay learned.
TextLearned LearnFromText(WordRanking& ranking, const DictionaryWords& words, std::string_view text,
                          const std::function<bool(double done)>& progress);

// The same for a text file (code page 1251, UTF-8 or UTF-16, told from its beginning as
// documents are told), read `pieceBytes` at a time: whatever the file's size, learning holds a
// piece of it. A run of letters longer than any word is read as one word and not kept whole.
// Throws FileError when the file cannot be read.
TextLearned LearnFromFile(WordRanking& ranking, const DictionaryWords& words,
                          const std::filesystem::path& file,
                          const std::function<bool(double done)>& progress,
                          std::size_t pieceBytes = std::size_t{1} << 20);

}  // namespace velaris
