/*
 * Keeps a sorted, lower-cased word list read from a file of the program folder and adds words to
 * it. FileText turns the file into trimmed, non-blank 1251 lines ending in CR LF. FromLines builds
 * the list from such text. KeepWord appends to that same text and writes it back, so the rewritten
 * file loses blank lines and the spaces around words.
 */
#include "core/typing/kept_words.h"

#include <algorithm>
#include <optional>

#include "core/files/document_file.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"

namespace velaris {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // CR is trimmed only at the end, where splitting a CR LF line at LF leaves it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The file's words as written, in 1251, one a line.
std::string FileText(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileIfExists(file);
    if (!bytes) return {};
    const std::string utf8 = DecodeDocument(*bytes).utf8;
    std::string text;
    std::size_t start = 0;
    // The number counts every line, blank ones too, so a conversion error names the line as an
    // editor shows it.
    for (int number = 1; start < utf8.size(); ++number) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view line = Trimmed(std::string_view(utf8).substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        text +=
            Utf8ToCp1251(line, "файл «" + file.string() + "», строка " + std::to_string(number));
        text += "\r\n";
    }
    return text;
}

}  // namespace

KeptWords KeptWords::FromLines(std::string_view text) {
    KeptWords list;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view word = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!word.empty()) list.words_.push_back(ToLower(word));
    }
    std::sort(list.words_.begin(), list.words_.end());
    list.words_.erase(std::unique(list.words_.begin(), list.words_.end()), list.words_.end());
    return list;
}

bool KeptWords::Holds(std::string_view word) const {
    // The query is lower-cased so that it can be compared with the sorted lower-case list.
    return !words_.empty() && std::binary_search(words_.begin(), words_.end(), ToLower(word));
}

KeptWords ReadKeptWords(const std::filesystem::path& programDir, const char* fileName) {
    return KeptWords::FromLines(FileText(programDir / fileName));
}

KeptWords KeepWord(const std::filesystem::path& programDir, std::string_view word,
                   const char* fileName) {
    const std::filesystem::path file = programDir / fileName;
    std::string text = FileText(file);
    KeptWords list = KeptWords::FromLines(text);
    const std::string_view added = Trimmed(word);
    // Nothing is written for a blank word, for one holding a line break, which would become
    // several lines, or for one the list holds in any case.
    if (added.empty() || added.find_first_of("\r\n") != std::string_view::npos ||
        list.Holds(added)) {
        return list;
    }
    text += added;
    text += "\r\n";
    WriteFileAtomically(file, text);
    return KeptWords::FromLines(text);
}

}  // namespace velaris
