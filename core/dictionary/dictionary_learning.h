#pragma once
// The active dictionary's ranking with its files, and the tally of keys the popup saved: what
// the main window keeps beside the word list.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/completion.h"
#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/learned_file.h"
#include "core/dictionary/word_ranking.h"

namespace velaris {

class DictionaryLearning {
  public:
    // Reads the starter frequencies and the learned file beside the word file at `storedFile`
    // (a stored path inside the program folder). Returns notices for the status bar (files set
    // aside or skipped); throws FileError when the folder cannot be read.
    std::vector<std::string> Open(const std::filesystem::path& programDir,
                                  std::string_view storedFile);
    // What was learned to its file, added up with another copy's (see SaveLearnedFile).
    void Save();
    // Learns from a finished word when learning is on (see LearnTypedWord).
    void WordFinished(const DictionaryWords& words, std::string_view word);

    WordRanking& Ranking() { return ranking_; }
    const WordRanking& Ranking() const { return ranking_; }
    bool learnFromTyping = true;

  private:
    std::filesystem::path wordFile_;
    WordRanking ranking_;
    LearnedFileState state_;
};

// Keys the typist pressed against the characters the typing put into the text, counted as the
// keystroke-saving benchmark counts them: a key that types is one key for its one character (a
// letter, a digit, a sign, a space, Enter); a word taken from the popup costs its take's keys
// (TakeCost) and puts in its letters not typed yet and its space. Keys that move the caret or
// delete count for nothing: the figure is about producing text.
class KeystrokeTally {
  public:
    // A key that put its character into the text.
    void CharacterTyped();
    // A key that put nothing new in: a space typed where a taken word had left its own.
    void KeyPressed();
    // A word of `letters` letters, the first `typed` of them typed already (and counted then),
    // taken from popup row `row` by `method`, with the space the take puts after it.
    void WordTaken(std::size_t letters, std::size_t typed, TakeKeys method, std::size_t row);
    // 1 − keys ÷ characters, in whole per cent (never below 0); 0 before the first character.
    int SavedPercent() const;

  private:
    double characters_ = 0;
    double keys_ = 0;
};

}  // namespace velaris
