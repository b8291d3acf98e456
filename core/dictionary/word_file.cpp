/*
 * Reads and writes word files for a DictionaryWords list. Loading gives the list the file's bytes
 * and the stamp of what was read. Saving goes through ReplaceMerging, whose callback gets the
 * file's current text and whether it changed since the given stamp, and returns the bytes to
 * write. Only a list stamped from this same file is merged with the text on disk; any other list
 * is written from its own words. Either way the list ends stamped with what was written.
 */
#include "core/dictionary/word_file.h"

#include "core/dictionary/word_merge.h"
#include "core/files/file_io.h"

namespace velaris {

void LoadWordFile(const std::filesystem::path& programDir, std::string_view fileName,
                  DictionaryWords& words) {
    FileStamp stamp;
    HugePageVector<char> text = ReadLargeFile(ResolveWordFilePath(programDir, fileName), stamp);
    words.AssignText(std::move(text));
    words.MarkAsFile(stamp);
}

std::string WordFileText(const DictionaryWords& words) {
    std::size_t total = 0;
    // Each line is the word plus the two bytes of CR LF, so the reservation is exact: "ab" and "c"
    // need 4 + 3 = 7.
    for (std::size_t i = 0; i < words.size(); ++i) total += words[i].size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < words.size(); ++i) {
        bytes += words[i];
        bytes += "\r\n";
    }
    return bytes;
}

bool SaveWordFile(const std::filesystem::path& programDir, DictionaryWords& words,
                  std::string_view fileName) {
    const std::filesystem::path file = ResolveWordFilePath(programDir, fileName);
    // A list read from another file, or made in memory, has nothing to merge: it is written whole.
    const bool fromThisFile = words.Origin() && words.Origin()->file == file;
    bool wasMerged = false;
    std::string merged;
    const FileStamp written =
        ReplaceMerging(file, fromThisFile ? *words.Origin() : FileStamp{file},
                       [&](const std::optional<std::string>& now, bool changed) {
                           wasMerged = changed && fromThisFile;
                           if (!wasMerged) return WordFileText(words);
                           merged = MergeWordText(*now, words.Changes(), file);
                           return merged;
                       });
    if (wasMerged) {
        // The list becomes what was written, in its own mode; repeated lines stay, as on load.
        const WordListMode mode = words.mode();
        words.SetMode(WordListMode::Plain);
        words.AssignText(merged);
        words.SetMode(mode);
    }
    words.MarkAsFile(written);
    return wasMerged;
}

}  // namespace velaris
