#include "core/typing/punctuation.h"

#include "core/text/cp1251.h"

namespace velaris {

void ParsePunctuationRules(PunctuationTable& table, std::string_view deistvia) {
    std::size_t row = 1;
    std::size_t open = deistvia.find('0');
    while (open != std::string_view::npos && row < table.rows.size()) {
        const std::size_t close = deistvia.find('0', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view segment = deistvia.substr(open + 1, close - open - 1);
        // A segment that is empty or does not start with a rule digit comes from a "0" typed
        // inside a group; skipping it keeps the later groups in their own rows.
        if (!segment.empty() && segment[0] >= '1' && segment[0] <= '9') {
            PunctuationRow& target = table.rows[row++];
            target.rule = static_cast<std::uint8_t>(segment[0] - '0');
            target.chars = std::string(
                segment.substr(std::min<std::size_t>(2, segment.size()), kGroupCapacity));
        }
        open = close;
    }
}

unsigned ClassifySign(const PunctuationTable& table, char sign) {
    for (const PunctuationRow& row : table.rows) {
        if (row.chars.find(sign) != std::string::npos) return row.rule;
    }
    return kNotASign;
}

SpacedLine ApplySpacingRule(std::string_view line, unsigned rule, int column, bool& CapitalizeNext,
                            bool& WordAfterOpeningSign) {
    CapitalizeNext = false;
    WordAfterOpeningSign = false;
    SpacedLine out{std::string(line), column};
    if (line.empty() || rule < 1 || rule > 5) return out;

    const char sign = line.back();
    const bool spaceBefore = line.size() >= 2 && line[line.size() - 2] == ' ';
    // A sign that starts its line, or follows a tab, has nothing to be parted from.
    const bool parted = spaceBefore || line.size() < 2 || line[line.size() - 2] == '\t';
    std::string head(line.substr(0, line.size() - 1));  // everything before the sign
    switch (rule) {
        case 1:
        case 2:
        case 5:  // L␣S and LS become LS␣
            if (spaceBefore) head.pop_back(), --out.column;
            out.line = head + sign + ' ';
            ++out.column;
            CapitalizeNext = rule == 1;
            break;
        case 3:  // LS and L␣S become L␣S␣
            if (!parted) head += ' ', ++out.column;
            out.line = head + sign + ' ';
            ++out.column;
            break;
        case 4:  // LS and L␣S become L␣S: the next word sticks to the opening sign
            if (!parted) head += ' ', ++out.column;
            out.line = head + sign;
            WordAfterOpeningSign = true;
            break;
    }
    return out;
}

std::string CapitalizeLastCharacter(std::string_view line) {
    std::string out(line);
    if (!out.empty()) out.back() = ToUpper(out.back());
    return out;
}

}  // namespace velaris
