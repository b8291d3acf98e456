/*
 * Holds the active dictionary's word ranking and the tally of keys the popup saved. Open resolves
 * the word file path, resets the ranking and loads the learned files, keeping their state for
 * Save. WordFinished passes finished words to learning only while learnFromTyping is set.
 * KeystrokeTally adds up characters produced against keys pressed and turns them into a
 * percentage.
 */
#include "core/dictionary/dictionary_learning.h"

#include <algorithm>
#include <cmath>

#include "core/dictionary/text_words.h"
#include "core/files/file_io.h"

namespace velaris {

std::vector<std::string> DictionaryLearning::Open(const std::filesystem::path& programDir,
                                                  std::string_view storedFile) {
    wordFile_ = ResolveWordFilePath(programDir, storedFile);
    ranking_ = WordRanking();
    LearnedLoadResult loaded = LoadLearnedFiles(wordFile_, ranking_);
    state_ = loaded.state;
    return loaded.notices;
}

void DictionaryLearning::Save() {
    // Save does nothing until Open has set a word file.
    if (wordFile_.empty()) return;
    SaveLearnedFile(wordFile_, ranking_, state_);
}

void DictionaryLearning::WordFinished(const DictionaryWords& words, std::string_view word) {
    if (learnFromTyping) LearnTypedWord(ranking_, words, word);
}

void KeystrokeTally::CharacterTyped() {
    ++characters_;
    ++keys_;
}

void KeystrokeTally::KeyPressed() {
    ++keys_;
}

void KeystrokeTally::WordTaken(std::size_t letters, std::size_t typed, TakeKeys method,
                               std::size_t row) {
    // A row the method cannot reach was reached by the arrows.
    const std::size_t keys = TakeCost(method, row).value_or(*TakeCost(TakeKeys::Arrows, row));
    // The take is credited with the letters not typed yet plus its space. For example, a 6-letter
    // word with 2 letters typed, taken for 2 keys, adds 5 characters and 2 keys.
    characters_ += static_cast<double>(letters - std::min(typed, letters) + 1);
    keys_ += static_cast<double>(keys);
}

int KeystrokeTally::SavedPercent() const {
    if (characters_ <= 0) return 0;
    // For example, 100 characters for 60 keys gives 40; more keys than characters is clamped to 0.
    return std::max(0, static_cast<int>(std::lround(100.0 * (1.0 - keys_ / characters_))));
}

}  // namespace velaris
