#pragma once
// The text area's typing rules on the shared state: what a typed character does, what a word
// taken from the popup does to its line, and where the popup stands in the caret's line.

#include <string>
#include <string_view>

#include "core/shared_state.h"

namespace velaris {

enum class TypedEffect {
    EndsWord,     // a space or Enter: the fragment is over, the popup hides
    Punctuation,  // a sign of a group: its rule waits for the key's release
    Arms,         // a letter or a deletion: the next release looks the fragment up
    Nothing,
};

// Updates the completion and punctuation state for one typed character (dictionary mode on).
TypedEffect NoteTypedCharacter(SharedState& state, char c);

struct LineEdit {
    std::string line;
    int column = 0;
};

// The line with the fragment before `column` (and the character after it) replaced by `word`
// and one space; the column after that space.
LineEdit PutWordIntoLine(std::string_view line, int column, std::size_t fragmentLength,
                         std::string_view word, bool wordAfterOpeningSign);

// How many characters of the caret's line stand left of the popup (the line has spaces).
std::size_t PopupIndentCharacters(std::string_view line, int column);

}  // namespace velaris
