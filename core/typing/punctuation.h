#pragma once
// Punctuation groups and the spacing rule of each group, applied to the end of one line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velaris {

inline constexpr std::size_t kGroupCapacity = 20;
// Anything from ClassifySign at or above this is not a punctuation sign.
inline constexpr unsigned kNotASign = 6;

struct PunctuationRow {
    std::string chars;  // at most kGroupCapacity signs
    std::uint8_t rule = 0;
};

// Row 0 never holds anything; rows 1..5 are the groups.
struct PunctuationTable {
    std::array<PunctuationRow, 6> rows;
};

// Fills rows from 1 on, one per segment; rows the text does not reach keep their contents.
void ParsePunctuationRules(PunctuationTable& table, std::string_view deistvia);

// Rule of the first row holding the sign, or kNotASign.
unsigned ClassifySign(const PunctuationTable& table, char sign);

struct SpacedLine {
    std::string line;
    int column = 0;
};

// The last character of `line` is the sign just typed. Clears both flags, then applies `rule`.
// No space goes before a sign at the line's start or after a tab.
SpacedLine ApplySpacingRule(std::string_view line, unsigned rule, int column, bool& CapitalizeNext,
                            bool& WordAfterOpeningSign);

std::string CapitalizeLastCharacter(std::string_view line);

}  // namespace velaris
