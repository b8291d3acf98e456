/*
 * Loads a word list from its file in the program folder in one read, and saves it back by joining
 * the words with CR LF and writing the whole file atomically.
 */
#include "core/word_file.h"

#include "core/file_io.h"

namespace velaris {

void LoadWordFile(const std::filesystem::path& programDir, std::string_view fileName,
                  DictionaryWords& words) {
    words.AssignText(ReadLargeFile(ResolveWordFilePath(programDir, fileName)));
}

void SaveWordFile(const std::filesystem::path& programDir, const DictionaryWords& words,
                  std::string_view fileName) {
    const std::filesystem::path file = ResolveWordFilePath(programDir, fileName);
    // Exact size of the output: each word plus its two-byte CR LF.
    std::size_t total = 0;
    for (std::size_t i = 0; i < words.size(); ++i) total += words[i].size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < words.size(); ++i) {
        bytes += words[i];
        bytes += "\r\n";
    }
    WriteFileAtomically(file, bytes);
}

}  // namespace velaris
