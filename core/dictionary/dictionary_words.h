#pragma once
// A word list: the words of one dictionary, one byte string of code page 1251 each.
// Words live in two character buffers (the loaded file and later additions) and are addressed by
// (offset, length) spans, so a list of a million words costs little more than its file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/files/file_stamp.h"
#include "core/files/huge_pages.h"

namespace velaris {

enum class WordListMode {
    Plain,   // load or insertion order, duplicates stay
    Sorted,  // ascending by CompareWords; an added duplicate (ignoring case) is refused
};

class DictionaryWords {
  public:
    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const;
    WordListMode mode() const { return mode_; }

    // Entering sorted mode sorts once; duplicates already held stay.
    void SetMode(WordListMode mode);
    // Sorts once without entering sorted mode.
    void SortOnce();

    // Plain: appends. Sorted: inserts at the word's place; false for a duplicate.
    bool Add(std::string_view word);
    // Sorted lists: the position of `word` or of the word equal to it but for letter case.
    std::optional<std::size_t> Find(std::string_view word) const;
    void Replace(std::size_t i, std::string_view word);
    void Remove(std::size_t i);
    // Empties the list; it then comes from no file (see Origin).
    void Clear();

    // Replaces the contents with the lines of a word file's text (CR, LF or CR LF end a line; a
    // NUL ends the text). In sorted mode the words are sorted and later duplicates dropped. The
    // list then comes from no file until MarkAsFile says which.
    void AssignText(HugePageVector<char> text);
    void AssignText(std::string_view text) {
        AssignText(HugePageVector<char>(text.begin(), text.end()));
    }

    // The last AssignText stopped at a NUL byte: the text after it was not read.
    bool EndedAtNul() const { return endedAtNul_; }

    // Bytes held by the list, for the memory figure.
    std::size_t MemoryBytes() const;

    // The word file the list holds, as it was when read or last written; nullopt for a list
    // made in memory, which a save writes whole.
    const std::optional<FileStamp>& Origin() const { return origin_; }
    // The list now holds what that file holds: nothing of it is a change any more.
    void MarkAsFile(const FileStamp& stamp);
    // Each word added (> 0) or removed (< 0) since then, by its exact bytes, counted: what a save
    // merges into a file that another copy of the program changed meanwhile.
    const std::unordered_map<std::string, int>& Changes() const { return changes_; }

  private:
    struct Span {
        std::uint32_t offset;  // top bit set: in added_, else in loaded_
        std::uint32_t length;
    };
    static constexpr std::uint32_t kAddedBit = 0x80000000u;

    Span Store(std::string_view word);
    std::string_view View(Span s) const;
    void SortSpans(bool dropLaterDuplicates);
    // First position whose word is not below `word` ignoring case (sorted lists only).
    std::size_t LowerBoundIgnoringCase(std::string_view word) const;

    HugePageVector<char> loaded_;
    std::string added_;
    HugePageVector<Span> spans_;
    WordListMode mode_ = WordListMode::Plain;
    bool endedAtNul_ = false;
    std::optional<FileStamp> origin_;
    std::unordered_map<std::string, int> changes_;

    void Count(std::string_view word, int delta);
};

}  // namespace velaris
