#pragma once
// The files beside a word file "X.txt" that feed its ranking: "X.txt.freq", starter frequencies
// installed with the starter dictionary (a word and its count per line, code page 1251),
// "X.txt.pairs", starter pairs counted in the same prose (a word, the word after it and their
// count per line; a folder without it ranks by the frequencies alone), and
// "X.txt.learned", what the typist taught (written by the program, atomically). The word file
// itself is never touched here.
//
// The learned file, code page 1251, CR LF: "velaris2 learned 1"; "clock<TAB>C<TAB>starter<TAB>S"
// (words learned in all, and when learning last began); then "w<TAB>word<TAB>weight" lines, the
// word in lower case, numbered from 0 as they come; then "p<TAB>n<TAB>m<TAB>weight", word m
// after word n. Weights are log2 of uses as of the clock, at most 64. A word or a pair named
// twice counts once, its weights added up (the program never writes one twice).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/word_ranking.h"
#include "core/files/file_stamp.h"

namespace velaris {

std::filesystem::path StarterFilePath(const std::filesystem::path& wordFile);
std::filesystem::path StarterPairsFilePath(const std::filesystem::path& wordFile);
std::filesystem::path LearnedFilePath(const std::filesystem::path& wordFile);

// "word<TAB>count" lines; a line that is no such pair throws std::invalid_argument. A word named
// twice counts once, with its counts added up.
std::vector<std::pair<std::string, double>> ParseStarterText(std::string_view text);

// "word<TAB>next word<TAB>count" lines; a line that is no such triple throws
// std::invalid_argument.
std::vector<WordRanking::StarterPair> ParseStarterPairsText(std::string_view text);

// What this copy last read from or wrote to the learned file, to tell whether another copy of
// the program wrote it since.
struct LearnedFileState {
    FileStamp seen;
};

struct LearnedLoadResult {
    LearnedFileState state;
    std::vector<std::string> notices;  // Russian, UTF-8: files skipped or set aside
};

// Starter frequencies, starter pairs and the learned file of `wordFile` into `ranking` (files
// that do not exist teach nothing). A learned file that cannot be read is moved to a numbered
// ".bad" copy and reported; a starter file that cannot be read is reported and skipped. Errors of
// the file system on reading throw FileError.
LearnedLoadResult LoadLearnedFiles(const std::filesystem::path& wordFile, WordRanking& ranking);

// Writes what `ranking` learned, atomically, when it learned something since it was read. When
// another copy of the program wrote the file meanwhile, its contents and this copy's new words
// are added up first and `ranking` becomes the sum (copies take turns, as for word files). A
// file whose text is no learned file is set aside as at loading; one that cannot be read is not
// written (FileError).
void SaveLearnedFile(const std::filesystem::path& wordFile, WordRanking& ranking,
                     LearnedFileState& state);

}  // namespace velaris
