#pragma once
// Finding a text in a line, for Find and Replace. It works on UTF-16 code units, as the text area
// holds its text, so characters the code page cannot hold are found and compared as they are;
// letter case is ignored by the page's own letter pairs (Ё and ё included), as everywhere else
// in the program.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velaris {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;  // a match may not cut a word: no word character on both sides of
                             // either of its ends
};

// A letter's lower-case partner by the page's pairs; any other code unit as it is.
char16_t FoldCase(char16_t c);

// Letters and digits of the page and "_"; outside the page, the letters of other alphabets (the
// code units from U+00C0 on, except signs, punctuation and symbol blocks and surrogate halves).
bool IsWordCharacter(char16_t c);

class TextMatcher {
  public:
    static constexpr std::size_t npos = std::u16string_view::npos;

    TextMatcher(std::u16string_view pattern, SearchOptions options);

    bool Empty() const { return pattern_.empty(); }
    std::size_t Length() const { return pattern_.size(); }

    // Whether a match starts at `at` of `text`.
    bool MatchesAt(std::u16string_view text, std::size_t at) const;
    // The first match starting at `from` or later; npos when none.
    std::size_t FindNext(std::u16string_view text, std::size_t from = 0) const;
    // The last match starting before `before`; npos when none.
    std::size_t FindPrevious(std::u16string_view text, std::size_t before = npos) const;
    // The starts of the matches that Replace all replaces: left to right, none overlapping the
    // one before it.
    std::vector<std::size_t> FindAll(std::u16string_view text) const;

  private:
    std::u16string pattern_;  // folded unless the case matters
    SearchOptions options_;
};

}  // namespace velaris
