#pragma once
// Abbreviations whose full stop ends no sentence ("т. е.", "руб."): no capital follows them. The
// list is a plain file of the program folder that the typist may extend.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velaris {

inline constexpr char kAbbreviationsFileUtf8[] = "сокращения.txt";

class Abbreviations {
  public:
    Abbreviations();  // the built-in list

    // One abbreviation a line, as written ("т. е."), code page 1251; blank lines are skipped.
    static Abbreviations FromLines(std::string_view text);

    // Whether `line` (code page 1251), which ends in the full stop just typed, ends in an
    // abbreviation or in a first part of one ("т." of "т. е."), standing as a word of its own.
    bool EndsLine(std::string_view line) const;

    // Each abbreviation and each first part of one that ends in a full stop: lower case, without
    // spaces, sorted.
    const std::vector<std::string>& Forms() const { return forms_; }

  private:
    explicit Abbreviations(std::vector<std::string> forms) : forms_(std::move(forms)) {}

    std::vector<std::string> forms_;
};

// The program folder's list when it has the file (read in 1251, UTF-8 or UTF-16 as documents
// are), else the built-in one. Throws FileError when the file cannot be read and ConversionError,
// naming the file and the line, for a character code page 1251 lacks.
Abbreviations ReadAbbreviations(const std::filesystem::path& programDir);

}  // namespace velaris
