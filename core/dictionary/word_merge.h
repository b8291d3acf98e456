#pragma once
// Two copies of the program on one word file: what one saves over a file the other changed.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velaris {

// The word file `text` as another copy left it, with this copy's `changes` (DictionaryWords::
// Changes) applied: every line equal to a word this copy removed goes, every word it added joins
// unless the file holds it already (letter case aside), and the words come out sorted, each with
// CR LF. A text that a NUL byte cuts short cannot be merged without losing what follows it:
// FileError naming `file`.
std::string MergeWordText(std::string_view text,
                          const std::unordered_map<std::string, int>& changes,
                          const std::filesystem::path& file);

}  // namespace velaris
