#pragma once
// Words typed on the wrong keyboard layout, put right as the word ends: a Russian word typed on
// the US layout ("ghbdtn" → "привет") or an English one typed on the Russian layout
// ("ызфсу" → "space"). The decision alone; the editor makes the edit.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/typing/kept_words.h"

namespace velaris {

struct LayoutLookups {
    // A word of the active dictionary, letter case ignored (DictionaryWords::Find).
    std::function<bool(std::string_view)> isDictionaryWord;
    // An English word, letter case ignored (EnglishWords::Holds).
    std::function<bool(std::string_view)> isEnglishWord;
    // Words never changed; none when null.
    const KeptWords* kept = nullptr;
};

// Bytes [begin, begin + length) of the text given are to be replaced by `text`. The signs after
// the word that the replacement does not cover stay as typed ("vbh." → "мир" and its ".").
struct LayoutFix {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::string text;

    bool operator==(const LayoutFix&) const = default;
};

// Where the last word of `beforeCaret` starts: after its last space, tab or no-break space.
std::size_t LastWordStart(std::string_view beforeCaret);

// The decision when a space, Tab or Enter ends a word: `beforeEnd` (1251) is the caret's line up
// to the ending key, or only its last word; the word is what LastWordStart gives. Nothing when
// the word is right as it is, or not surely wrong:
//   - Latin letters that are no English word and whose keys make a word of the dictionary on the
//     Russian layout (or words of it joined by hyphens): that word, letter by letter in the case
//     typed (all capitals: all of it, as Caps Lock types);
//   - Cyrillic letters that are no word of the dictionary and whose keys make an English word of
//     three letters or more on the US layout (and б ю ж after it: , . ;): that word.
// The signs of the Russian letter keys (, . ; ' [ ] ` and their Shift forms) belong to the word
// when a letter follows them, unless an opening quote or bracket without which it is a word; at
// its end when with them it makes a dictionary word and without them it does not, but [ { ` ~
// whenever they make one. A one-letter word is put right with the word after it ("d ujhjlt": the
// fix covers both); an initial ("V.") never. Never changed either: words with digits or
// any of @ / \ % $ = & # | _ (addresses, paths, code), two dots between Latin letters (hosts),
// options ("-r"), hidden files and extensions (".conf"), calls ("buf("), capitals of up to three
// letters (GTK), a capital after a small letter (kB), words of both alphabets, words of the
// dictionary, kept words.
std::optional<LayoutFix> FixLayoutAtWordEnd(std::string_view beforeEnd,
                                            const LayoutLookups& lookups);

}  // namespace velaris
