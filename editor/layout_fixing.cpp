/*
 * Offers a fix for a word typed on the wrong layout, checking it against the dictionary, the
 * English word list and the kept words, and records words the typist keeps as typed.
 */
#include "editor/layout_fixing.h"

#include <algorithm>

#include "core/dictionary/completion.h"
#include "core/typing/key_layouts.h"

namespace velaris {

std::optional<LayoutFix> LayoutFixing::FixAtWordEnd(
    std::string_view beforeEnd,
    const std::function<bool(std::string_view)>& isDictionaryWord) const {
    if (!Works()) return std::nullopt;
    const LayoutLookups lookups{
        isDictionaryWord, [this](std::string_view word) { return english_->Holds(word); }, &kept_};
    return FixLayoutAtWordEnd(beforeEnd, lookups);
}

void LayoutFixing::Keep(const std::filesystem::path& programDir, std::string_view word) {
    // The list KeepWord returns replaces kept_, which later fixes read through the lookups.
    kept_ = KeepWord(programDir, word);
}

std::string LayoutFixing::WordToKeepAt(std::string_view line, int column) {
    const WordSpan span = WordSpanAt(line, column);
    std::string_view word = line.substr(span.begin, span.end - span.begin);
    // Trailing non-letters are dropped, so "abc," keeps "abc".
    while (!word.empty() && !IsLatinLetter(word.back()) && !IsCyrillicLetter(word.back())) {
        word.remove_suffix(1);
    }
    // A word with no Latin letter gives an empty string.
    if (std::none_of(word.begin(), word.end(), IsLatinLetter)) return {};
    return std::string(word);
}

}  // namespace velaris
