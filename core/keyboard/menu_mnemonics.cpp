/*
 * Places Alt mnemonics in three steps. Each caption is parsed into plain text and a marked
 * position, positions are chosen against a growing list of taken key codes, and the captions are
 * written back with their markup restored. Keys come from PhysicalKeyOf, so a Russian letter
 * clashes with the Latin letter on its key.
 */
#include "core/keyboard/menu_mnemonics.h"

#include <algorithm>
#include <optional>

#include "core/keyboard/keyboard_captions.h"
#include "core/text/cp1251.h"

namespace velaris {
namespace {

// A caption without its markup, and the place of the letter its single '&' marks.
struct Parsed {
    std::string text;
    std::optional<std::size_t> marked;
};

// "&&" yields one literal '&' without a mark, and a '&' at the very end stays as text. Only the
// first mark counts: "A&&B&C" gives the text "A&BC" with the mark at 3.
Parsed Parse(std::string_view caption) {
    Parsed parsed;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && !parsed.marked) parsed.marked = parsed.text.size();
        }
        parsed.text += caption[i];
    }
    return parsed;
}

// The key of a letter or digit; 0 for anything else, which is never a mnemonic here.
std::uint16_t KeyOf(char c) {
    const bool digit = c >= '0' && c <= '9';
    return IsLetter(c) || digit ? PhysicalKeyOf(c).code : 0;
}

// Undoes Parse: each '&' is doubled again, and one '&' goes before position at.
std::string WithMark(const std::string& text, std::optional<std::size_t> at) {
    std::string caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (at && *at == i) caption += '&';
        if (text[i] == '&') caption += '&';
        caption += text[i];
    }
    return caption;
}

}  // namespace

std::uint16_t MnemonicKey(std::string_view caption) {
    const Parsed parsed = Parse(caption);
    return parsed.marked ? KeyOf(parsed.text[*parsed.marked]) : 0;
}

std::vector<std::string> PlaceMnemonics(const std::vector<std::string>& captions,
                                        const std::vector<std::uint16_t>& reservedKeys) {
    std::vector<std::uint16_t> taken = reservedKeys;
    const auto free = [&taken](std::uint16_t key) {
        return key != 0 && std::find(taken.begin(), taken.end(), key) == taken.end();
    };
    std::vector<Parsed> parsed;
    for (const std::string& caption : captions) parsed.push_back(Parse(caption));
    std::vector<std::optional<std::size_t>> chosen(parsed.size());
    // Existing marks are kept first, in caption order; a mark whose key is reserved or already
    // taken is dropped, and that caption chooses again below.
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (!parsed[i].marked) continue;
        const std::uint16_t key = KeyOf(parsed[i].text[*parsed[i].marked]);
        if (!free(key)) continue;
        chosen[i] = parsed[i].marked;
        taken.push_back(key);
    }
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (chosen[i]) continue;
        const std::string& text = parsed[i].text;
        // Word starts are tried across the whole caption before any other letter. With unmarked
        // "Открыть" and "Отмена", the first takes О, and the second finds О taken and gets
        // "О&тмена".
        for (const bool wordStartsOnly : {true, false}) {
            for (std::size_t at = 0; at < text.size() && !chosen[i]; ++at) {
                const bool wordStart = at == 0 || !IsLetter(text[at - 1]);
                if ((wordStart || !wordStartsOnly) && free(KeyOf(text[at]))) {
                    chosen[i] = at;
                    taken.push_back(KeyOf(text[at]));
                }
            }
        }
    }
    std::vector<std::string> placed;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        placed.push_back(WithMark(parsed[i].text, chosen[i]));
    }
    return placed;
}

}  // namespace velaris
