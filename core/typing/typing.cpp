#include "core/typing/typing.h"

#include <algorithm>
#include <utility>

#include "core/dictionary/completion.h"
#include "core/text/cp1251.h"

namespace velaris {

unsigned SignRuleOf(const PunctuationTable& table, char c, char before) {
    if (c == '-' && before != 0 && IsLetter(before)) return kNotASign;
    return ClassifySign(table, c);
}

TypedEffect NoteTypedCharacter(SharedState& state, char c, char before) {
    if (c == ' ' || c == '\r' || c == '\n') {
        state.TypedPrefix.clear();
        state.CompletionArmed = false;
        state.WordAfterOpeningSign = false;  // the word after an opening sign is over
        return TypedEffect::EndsWord;
    }
    if (const unsigned group = SignRuleOf(state.PunctuationTable, c, before); group < kNotASign) {
        state.PendingGroup = group;
        state.PendingPunctuation = c;
        state.TypedPrefix.clear();
        state.CompletionArmed = false;
        return TypedEffect::Punctuation;
    }
    const unsigned char b = static_cast<unsigned char>(c);
    const bool arms = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 || b == 0xA8 ||
                      b == 0xB8 || b == 8 || b == 127;
    if (arms) state.CompletionArmed = true;
    return arms ? TypedEffect::Arms : TypedEffect::Nothing;
}

std::string SpaceAsTyped(const PunctuationTable& table, std::string_view typed) {
    std::string line;
    bool capitalizeNext = false, wordAfterOpeningSign = false, spaceAdded = false;
    for (const char c : typed) {
        if (std::exchange(spaceAdded, false) && c == ' ') continue;
        const unsigned rule = SignRuleOf(table, c, line.empty() ? 0 : line.back());
        const bool letter = IsLetter(c);
        line += capitalizeNext && letter ? ToUpper(c) : c;
        if (letter) capitalizeNext = false;
        if (rule < kNotASign) {
            const SpacedLine spaced = ApplySpacingRule(line, rule, static_cast<int>(line.size()),
                                                       capitalizeNext, wordAfterOpeningSign);
            line = spaced.line;
            spaceAdded = !line.empty() && line.back() == ' ';  // the sign was last before
        }
    }
    return line;
}

void ForgetTypedWord(SharedState& state) {
    state.TypedPrefix.clear();
    state.CompletionArmed = false;
    state.PendingPunctuation = ' ';
    state.CapitalizeNext = false;
    state.WordAfterOpeningSign = false;
}

WordSplice PlaceWordInLine(std::string_view line, int column, std::size_t wordLength) {
    const WordSpan span = WordSpanAt(line, column);
    // The space after the word gives way to the one that comes with the taken word.
    const std::size_t removed = span.end - span.begin + (span.end < line.size() ? 1 : 0);
    return {span.begin, removed, static_cast<int>(span.begin + wordLength + 1)};
}

bool BeginsSentence(const PunctuationTable& table, std::string_view before, bool paragraphStart) {
    for (auto c = before.rbegin(); c != before.rend(); ++c) {
        if (IsLetter(*c) || (*c >= '0' && *c <= '9')) return false;
        if (ClassifySign(table, *c) == 1) return true;
    }
    return paragraphStart;
}

std::string WordToAdd(std::string_view typed, bool beginsSentence) {
    std::string word(typed);
    const auto first = std::find_if(word.begin(), word.end(), IsLetter);
    if (!beginsSentence || first == word.end() || !IsUpper(*first)) return word;
    // A word whose capitals are all its letters is an abbreviation: its own capitals.
    const bool allCapitals =
        std::count_if(word.begin(), word.end(), IsLetter) > 1 &&
        std::none_of(word.begin(), word.end(), [](char c) { return IsLetter(c) && !IsUpper(c); });
    if (!allCapitals) *first = ToLower(*first);
    return word;
}

std::size_t PopupIndentCharacters(std::string_view line, int column) {
    const std::size_t before = std::min<std::size_t>(std::max(column, 0), line.size());
    const std::size_t space = line.substr(0, before).rfind(' ');
    if (space == std::string_view::npos) return before;
    return std::min(space + 3, line.size());  // the space's position, counted from 1, plus 2
}

}  // namespace velaris
