#pragma once
// The text area's typing rules on the shared state: what a typed character does, what a word
// taken from the popup does to its line, and where the popup stands in the caret's line.

#include <string>
#include <string_view>

#include "core/typing/shared_state.h"

namespace velaris {

enum class TypedEffect {
    EndsWord,     // a space or Enter: the fragment is over, the popup hides
    Punctuation,  // a sign of a group: its rule waits for the key's release
    Arms,         // a letter or a deletion: the next release looks the fragment up
    Nothing,
};

// The rule of a group that a typed character brings, kNotASign for none. `before` is the
// character before it in its line, 0 at the line's start: a "-" right after a letter is a hyphen
// inside a word ("что-то"), not a dash, and no rule touches it.
unsigned SignRuleOf(const PunctuationTable& table, char c, char before);

// Updates the completion and punctuation state for one typed character (dictionary mode on);
// `before` as for SignRuleOf.
TypedEffect NoteTypedCharacter(SharedState& state, char c, char before);

// What the editor makes of `typed` (code page 1251) typed key by key at the end of an empty line
// with the spacing rules of `table` and the capital after a sentence's end, a space typed right
// after the space a rule added being that space: the sample the settings dialog shows while its
// groups are edited.
std::string SpaceAsTyped(const PunctuationTable& table, std::string_view typed);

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
