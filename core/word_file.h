#pragma once
// Word files: one word per line, code page 1251, CR LF; always inside the program folder.

#include <filesystem>
#include <string_view>

#include "core/dictionary_words.h"

namespace velaris {

// Empties `words` and reads ProgramDir + fileName into it, keeping the list's mode. On an error
// (FileError) the list is left unchanged.
void LoadWordFile(const std::filesystem::path& programDir, std::string_view fileName,
                  DictionaryWords& words);

// Writes every word followed by CR LF, atomically.
void SaveWordFile(const std::filesystem::path& programDir, const DictionaryWords& words,
                  std::string_view fileName);

}  // namespace velaris
