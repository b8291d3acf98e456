#pragma once
// The text area's typing rules on the shared state: what a typed character does, what a word
// taken from the popup does to its line, and where the popup stands in the caret's line.

#include <optional>
#include <string>
#include <string_view>

#include "core/typing/abbreviations.h"
#include "core/typing/shared_state.h"

namespace velaris {

enum class TypedEffect {
    EndsWord,     // a space or Enter: the fragment is over, the popup hides
    Punctuation,  // a sign of a group: its rule waits for the key's release
    Arms,         // a letter or a deletion: the next release looks the fragment up
    Nothing,
};

// The rule of a group that a typed character brings, kNotASign for none. `before` is the
// character before it in its line, 0 at the line's start: a "-" right after a letter or a digit
// is a hyphen inside a word or a number ("что-то", "5-й", "123-45-67"), not a dash, and no rule
// touches it.
unsigned SignRuleOf(const PunctuationTable& table, char c, char before);

// Updates the completion and punctuation state for one typed character (dictionary mode on);
// `before` as for SignRuleOf.
TypedEffect NoteTypedCharacter(SharedState& state, char c, char before);

// What the editor makes of `typed` (code page 1251) typed key by key at the end of an empty line
// with the spacing rules of `table` and the capital after a sentence's end, a space typed right
// after the space a rule added being that space: the sample the settings dialog shows while its
// groups are edited.
std::string SpaceAsTyped(const PunctuationTable& table, std::string_view typed);

// What the sign just typed, the last character of `line` (its line up to it, or enough of it),
// makes of the line's end: its group's rule, and no capital after an abbreviation. A space that
// already follows the sign (`spaceFollows`) is the one the rule asks for.
struct SignEdit {
    std::string line;
    std::size_t sign = 0;       // where the sign stands in `line`
    bool spaceAdded = false;    // the rule's space after the sign ends `line`
    bool spacedBefore = false;  // the rule put a space before the sign
};

SignEdit EditForSign(std::string_view line, unsigned rule, bool spaceFollows,
                     const Abbreviations& abbreviations, bool& CapitalizeNext,
                     bool& WordAfterOpeningSign);

// Typographic signs for an edited sign (`line` and `sign` as EditForSign gives them): a "-" with
// a space after it and a space or the line's start before it becomes a dash, a third full stop in
// a row an ellipsis. nullopt when nothing changes.
std::optional<std::string> TypesetSign(std::string_view line, std::size_t sign, bool spaceFollows);

inline constexpr char kOpeningQuote = '\xAB';  // « in code page 1251

// The typographic quote for '"' typed after `before` (0 at the line's start): « where a word may
// begin (after a blank, an opening sign of the groups or another «), » elsewhere.
char TypographicQuote(const PunctuationTable& table, char before);

// A sign spaced by its rule that stands inside a token after all, judged by `next`, the
// character typed right after the rule's space that ends `line`. Then the sign keeps no spaces
// and no capital follows:
//  - ".", "," or ":" between digits ("3.14", "2,5", "10:30");
//  - ".", ":", "?" or "=" inside a word that holds a Latin letter, before a Latin letter, a
//    digit or "/" ("mail.ru", "https://", "id=5"; not "2 + 2 = 4");
//  - "+" or "-" (or the dash it became) at a word's start before a digit ("+7", "-5", "(-5").
// `spacedBefore`: the rule put the space before the sign. The line from `from` on becomes `text`.
struct TokenTail {
    std::size_t from = 0;
    std::string text;
};

std::optional<TokenTail> SignInToken(std::string_view line, char next, bool spacedBefore,
                                     const PunctuationTable& table);

// A new text (New, Open): nothing typed before it carries over to it.
void ForgetTypedWord(SharedState& state);

// Where a word taken from the popup goes: `removed` characters from `start` (the word at the caret
// and the space after it) give way to the word and one space; the caret then stands at `column`.
// Signs before the word's first letter stay.
struct WordSplice {
    std::size_t start = 0;
    std::size_t removed = 0;
    int column = 0;
};

WordSplice PlaceWordInLine(std::string_view line, int column, std::size_t wordLength);

// Whether a word begins a sentence, judged by `before`, the text before it in its paragraph (its
// end at least; `paragraphStart` when it starts there): a sign whose rule brings a capital stands
// between the word and the last letter or digit before it, or nothing but other signs and spaces
// stands between it and the paragraph's start.
bool BeginsSentence(const PunctuationTable& table, std::string_view before, bool paragraphStart);

// What the add-word key stores of a typed word: the word as typed, but for a capital that only
// marks the start of a sentence ("Москва" there is stored as "москва", "СНИЛС" stays).
std::string WordToAdd(std::string_view typed, bool beginsSentence);

// How many characters of the caret's line stand left of the popup (the line has spaces): the
// position of the last space before the caret (counted from 1) plus 2, or the characters before
// the caret when there is no space among them.
std::size_t PopupIndentCharacters(std::string_view line, int column);

}  // namespace velaris
