/*
 * Typing aids on code page 1251 lines that decide an edit and leave making it to the caller.
 * NoteTypedCharacter sorts each typed character into a word end, a punctuation sign or a
 * completion key and updates SharedState. EditForSign and SpaceAsTyped apply a group's spacing
 * rule through ApplySpacingRule, and TypesetSign, TypographicQuote and SignInToken turn signs into
 * dashes, ellipses and quotes or take the rule's space back inside numbers and Latin tokens. The
 * rest place a taken word, pick a word's case for adding and place the popup.
 */
#include "core/typing/typing.h"

#include <algorithm>
#include <utility>

#include "core/dictionary/completion.h"
#include "core/text/cp1251.h"

namespace velaris {

namespace {

constexpr char kDash = '\x97';      // — in code page 1251
constexpr char kEllipsis = '\x85';  // …
constexpr char kClosingQuote = '\xBB';
constexpr unsigned kOpeningRule = 4;  // the rule of the opening signs

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLatinLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only space and tab, unlike the layout fix's blank test, which also takes line ends and the
// no-break space.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether the word that ends at `end` (exclusive) holds a Latin letter.
bool WordHasLatinLetter(std::string_view line, std::size_t end) {
    // Walks back from `end` to the word's first character, stopping at a blank or the line's
    // start.
    for (std::size_t i = end; i > 0 && !IsBlank(line[i - 1]); --i) {
        if (IsLatinLetter(line[i - 1])) return true;
    }
    return false;
}

}  // namespace

unsigned SignRuleOf(const PunctuationTable& table, char c, char before) {
    // A hyphen right after a letter or digit joins a word or a number ("по-разному", "2-3") and
    // gets no spacing rule; `before` of 0 stands for no character before.
    if (c == '-' && before != 0 && (IsLetter(before) || IsDigit(before))) return kNotASign;
    return ClassifySign(table, c);
}

TypedEffect NoteTypedCharacter(SharedState& state, char c, char before) {
    if (c == ' ' || c == '\r' || c == '\n') {
        state.TypedPrefix.clear();
        state.CompletionArmed = false;
        state.WordAfterOpeningSign = false;  // the word after an opening sign is over
        return TypedEffect::EndsWord;
    }
    // A result below kNotASign means some row of the table holds the character.
    if (const unsigned group = SignRuleOf(state.PunctuationTable, c, before); group < kNotASign) {
        state.PendingGroup = group;
        state.PendingPunctuation = c;
        state.TypedPrefix.clear();
        state.CompletionArmed = false;
        return TypedEffect::Punctuation;
    }
    const unsigned char b = static_cast<unsigned char>(c);
    // Latin letters, the 1251 bytes from 0xC0 on (А to я) with 0xA8 and 0xB8 (Ё, ё), backspace and
    // delete.
    const bool arms = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 || b == 0xA8 ||
                      b == 0xB8 || b == 8 || b == 127;
    if (arms) state.CompletionArmed = true;
    return arms ? TypedEffect::Arms : TypedEffect::Nothing;
}

std::string SpaceAsTyped(const PunctuationTable& table, std::string_view typed) {
    std::string line;
    bool capitalizeNext = false, wordAfterOpeningSign = false, spaceAdded = false;
    for (const char c : typed) {
        // A space typed right after one a rule added is dropped: "a, b" and "a ,b" both give "a,
        // b", never "a,  b".
        if (std::exchange(spaceAdded, false) && c == ' ') continue;
        const unsigned rule = SignRuleOf(table, c, line.empty() ? 0 : line.back());
        const bool letter = IsLetter(c);
        // Rule 1 sets capitalizeNext, so the first letter after such a sign becomes a capital.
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

SignEdit EditForSign(std::string_view line, unsigned rule, bool spaceFollows,
                     const Abbreviations& abbreviations, bool& CapitalizeNext,
                     bool& WordAfterOpeningSign) {
    const SpacedLine spaced = ApplySpacingRule(line, rule, static_cast<int>(line.size()),
                                               CapitalizeNext, WordAfterOpeningSign);
    SignEdit edit{spaced.line};
    if (line.empty() || edit.line.empty()) return edit;
    // Rule 4 puts no space after its sign; rules 1, 2, 3 and 5 do.
    edit.spaceAdded = rule >= 1 && rule <= 5 && rule != kOpeningRule;  // see ApplySpacingRule
    // The sign is the last character, or the one before the rule's space.
    edit.sign = edit.line.size() - 1 - (edit.spaceAdded ? 1 : 0);
    // True when a space went in before the sign: "a;" under rule 3 becomes "a ; " with the sign at
    // 2, past its old place at 1.
    edit.spacedBefore = edit.sign > line.size() - 1;
    // A space typed next would double the rule's space, so that one goes.
    if (edit.spaceAdded && spaceFollows) {
        edit.line.pop_back();
        edit.spaceAdded = false;
    }
    // A period that abbreviations.EndsLine takes for the end of an abbreviation does not
    // capitalize the next word.
    if (CapitalizeNext && edit.line[edit.sign] == '.' &&
        abbreviations.EndsLine(std::string_view(edit.line).substr(0, edit.sign + 1))) {
        CapitalizeNext = false;
    }
    return edit;
}

std::optional<std::string> TypesetSign(std::string_view line, std::size_t sign, bool spaceFollows) {
    if (sign >= line.size()) return std::nullopt;
    std::string out(line);
    if (line[sign] == '-') {
        // A hyphen with blanks on both sides becomes a dash; at the line's end, whether a space
        // follows decides.
        const bool blankBefore = sign == 0 || IsBlank(line[sign - 1]);
        const bool blankAfter = sign + 1 < line.size() ? IsBlank(line[sign + 1]) : spaceFollows;
        if (!blankBefore || !blankAfter) return std::nullopt;
        out[sign] = kDash;
        return out;
    }
    // `sign` must be the third dot; the three become one ellipsis and the line is two bytes
    // shorter.
    if (line[sign] == '.' && sign >= 2 && line[sign - 1] == '.' && line[sign - 2] == '.') {
        out.replace(sign - 2, 3, 1, kEllipsis);
        return out;
    }
    return std::nullopt;
}

char TypographicQuote(const PunctuationTable& table, char before) {
    // An opening quote at the line's start, after a blank, after an opening quote or after an
    // opening-rule sign; a closing one after anything else.
    const bool wordMayBegin = before == 0 || IsBlank(before) || before == kOpeningQuote ||
                              ClassifySign(table, before) == kOpeningRule;
    return wordMayBegin ? kOpeningQuote : kClosingQuote;
}

std::optional<TokenTail> SignInToken(std::string_view line, char next, bool spacedBefore,
                                     const PunctuationTable& table) {
    // The line must end with a sign and the space after it; `next` is the character about to
    // follow.
    if (line.size() < 2 || line.back() != ' ') return std::nullopt;
    const std::size_t sign = line.size() - 2;
    const char mark = line[sign];
    // A plus, hyphen or dash before a digit is a number's sign, and a dash goes back to a hyphen.
    if (IsDigit(next) && (mark == '+' || mark == '-' || mark == kDash)) {
        const std::string plain(1, mark == '+' ? '+' : '-');
        // The typist's own blank, or the line's start, before the sign: the word starts with it.
        if (!spacedBefore && (sign == 0 || IsBlank(line[sign - 1]))) return TokenTail{sign, plain};
        // The rule's space after an opening sign goes too: "(-5".
        if (spacedBefore && sign >= 2 && ClassifySign(table, line[sign - 2]) == kOpeningRule)
            return TokenTail{sign - 1, plain};
        return std::nullopt;
    }
    if (sign == 0) return std::nullopt;
    const char before = line[sign - 1];
    const std::string sole(1, mark);
    // A period, comma or colon between digits belongs to the number ("3.14", "12:30"), so the
    // space after it is taken back.
    if (IsDigit(next) && IsDigit(before) &&
        std::string_view(".,:").find(mark) != std::string_view::npos)
        return TokenTail{sign, sole};
    // Digits count here too, so "x=1" and "v2.0" qualify.
    const auto latin = [](char c) { return IsLatinLetter(c) || IsDigit(c); };
    if (!latin(next) && next != '/') return std::nullopt;
    if (latin(before) && std::string_view(".:?=").find(mark) != std::string_view::npos &&
        WordHasLatinLetter(line, sign))
        return TokenTail{sign, sole};
    // "id =": the "=" takes back the space before it as well.
    if (mark == '=' && before == ' ' && sign >= 2 && latin(line[sign - 2]) &&
        WordHasLatinLetter(line, sign - 1))
        return TokenTail{sign - 1, sole};
    return std::nullopt;
}

void ForgetTypedWord(SharedState& state) {
    state.TypedPrefix.clear();
    state.CompletionArmed = false;
    // A space stands for no pending sign.
    state.PendingPunctuation = ' ';
    state.CapitalizeNext = false;
    state.WordAfterOpeningSign = false;
}

WordSplice PlaceWordInLine(std::string_view line, int column, std::size_t wordLength) {
    const WordSpan span = WordSpanAt(line, column);
    // The space after the word gives way to the one that comes with the taken word.
    const std::size_t removed = span.end - span.begin + (span.end < line.size() ? 1 : 0);
    // The caret lands after the taken word and one space: a five-letter word in the example gives
    // column 6.
    return {span.begin, removed, static_cast<int>(span.begin + wordLength + 1)};
}

bool BeginsSentence(const PunctuationTable& table, std::string_view before, bool paragraphStart) {
    // Walks back past signs and blanks: a letter or digit first means mid-sentence, a sign of rule
    // 1 first means a new sentence, and neither leaves it to `paragraphStart`.
    for (auto c = before.rbegin(); c != before.rend(); ++c) {
        if (IsLetter(*c) || (*c >= '0' && *c <= '9')) return false;
        if (ClassifySign(table, *c) == 1) return true;
    }
    return paragraphStart;
}

std::string WordToAdd(std::string_view typed, bool beginsSentence) {
    std::string word(typed);
    const auto first = std::find_if(word.begin(), word.end(), IsLetter);
    // Only a word starting a sentence and starting with a capital changes.
    if (!beginsSentence || first == word.end() || !IsUpper(*first)) return word;
    // A word whose capitals are all its letters is an abbreviation: its own capitals.
    const bool allCapitals =
        std::count_if(word.begin(), word.end(), IsLetter) > 1 &&
        std::none_of(word.begin(), word.end(), [](char c) { return IsLetter(c) && !IsUpper(c); });
    if (!allCapitals) *first = ToLower(*first);
    return word;
}

std::size_t PopupIndentCharacters(std::string_view line, int column) {
    // The column is clamped to [0, line size].
    const std::size_t before = std::min<std::size_t>(std::max(column, 0), line.size());
    const std::size_t space = line.substr(0, before).rfind(' ');
    // With no space before the caret the indent is the caret's column: "abc de fgh" at column 10
    // gives 9, the space at 6 plus 3.
    if (space == std::string_view::npos) return before;
    return std::min(space + 3, line.size());  // the space's position, counted from 1, plus 2
}

}  // namespace velaris
