#pragma once
// Word files: one word per line, code page 1251, CR LF; always inside the program folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/dictionary/dictionary_words.h"

namespace velaris {

// Empties `words` and reads ProgramDir + fileName into it, keeping the list's mode; the list
// then remembers the file as read (DictionaryWords::Origin). On an error (FileError) the list is
// left unchanged.
void LoadWordFile(const std::filesystem::path& programDir, std::string_view fileName,
                  DictionaryWords& words);

// Writes every word followed by CR LF, atomically. When another copy of the program changed the
// file since `words` was read from it, the words on disk stay, with this list's own additions
// and removals applied (MergeWordText), and `words` becomes that merged list; true then. A file
// that cannot be read for the merge is not written (FileError) and `words` stays as it was.
bool SaveWordFile(const std::filesystem::path& programDir, DictionaryWords& words,
                  std::string_view fileName);

// The bytes of a word file holding `words`.
std::string WordFileText(const DictionaryWords& words);

}  // namespace velaris
