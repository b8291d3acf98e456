#pragma once
// Words the typist asked the layout fix never to change (undoing a fix adds the word): a file of
// the program folder, one word a line, code page 1251 with CR LF like the word files, so the
// typist edits it as they edit a dictionary; a copy saved as UTF-8 by another editor is read too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velaris {

inline constexpr char kKeptWordsFileUtf8[] = "не исправлять.txt";

class KeptWords {
  public:
    // One word a line, code page 1251; blank lines and spaces around a word are skipped.
    static KeptWords FromLines(std::string_view text);

    // Letter case ignored.
    bool Holds(std::string_view word) const;

    // Lower case, sorted, no repeats.
    const std::vector<std::string>& Words() const { return words_; }

  private:
    std::vector<std::string> words_;
};

// The program folder's list `fileName` (UTF-8); empty when it has no file. Throws FileError when
// the file cannot be read and ConversionError, naming the file and the line, for a character code
// page 1251 lacks. The spelling's accepted words are kept the same way, in a file of their own.
KeptWords ReadKeptWords(const std::filesystem::path& programDir,
                        const char* fileName = kKeptWordsFileUtf8);

// Adds `word` (1251) to the file as it is on disk now, so that another copy's additions stay,
// and writes it whole atomically in 1251 with CR LF; a word it holds already (case ignored)
// writes nothing. Returns the list as the file now has it. Throws as ReadKeptWords, and FileError
// when the write fails (the old file then stays whole).
KeptWords KeepWord(const std::filesystem::path& programDir, std::string_view word,
                   const char* fileName = kKeptWordsFileUtf8);

}  // namespace velaris
