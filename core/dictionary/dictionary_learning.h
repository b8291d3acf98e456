#pragma once
// The active dictionary's ranking with its files, and the tally of keys the popup saved: what
// the main window keeps beside the word list.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Keys the typist pressed against letters the words held, counted as the keystroke-saving
// benchmark counts them: a typed word costs its letters; a word taken from the popup costs the
// letters typed before plus its row + 2 (Down, row × Down, Enter).
class KeystrokeTally {
  public:
    void WordTyped(std::size_t letters);
    void WordTaken(std::size_t letters, std::size_t typed, std::size_t row);
    // 1 − keys ÷ letters, in whole per cent (never below 0); 0 before the first word.
    int SavedPercent() const;

  private:
    double letters_ = 0;
    double keys_ = 0;
};

}  // namespace velaris
