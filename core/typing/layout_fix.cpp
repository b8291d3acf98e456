#include "core/typing/layout_fix.h"

#include <algorithm>

#include "core/text/cp1251.h"
#include "core/typing/key_layouts.h"

namespace velaris {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Numbers, mail and web addresses, paths and host names are typed on purpose as they are.
bool IsAddressOrNumber(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (IsDigit(c) || c == '@' || c == '/' || c == '\\') return true;
        if (c == '.' && i > 0 && i + 1 < word.size() && IsLatinLetter(word[i - 1]) &&
            IsLatinLetter(word[i + 1])) {
            return true;
        }
    }
    return false;
}

// Typed with Caps Lock: then the sign keys gave capitals on the Russian layout too.
bool AllCapitals(std::string_view word) {
    std::size_t upper = 0;
    for (const char c : word) {
        if (!IsLetter(c)) continue;
        if (!IsUpper(c)) return false;
        ++upper;
    }
    return upper >= 2;
}

// [first, last) of `word` from the first to the last character that `inWord` takes; nothing when
// a character between them is neither that nor a hyphen between two of them.
std::optional<std::pair<std::size_t, std::size_t>> WordSpan(std::string_view word,
                                                            bool (*inWord)(char)) {
    std::size_t first = 0, last = word.size();
    while (first < last && !inWord(word[first])) ++first;
    while (last > first && !inWord(word[last - 1])) --last;
    if (first == last) return std::nullopt;
    for (std::size_t i = first; i < last; ++i) {
        if (inWord(word[i])) continue;
        if (word[i] == '-' && inWord(word[i - 1]) && inWord(word[i + 1])) continue;
        return std::nullopt;
    }
    return std::make_pair(first, last);
}

bool IsLatinKey(char c) {
    return IsLatinLetter(c) || IsRussianLetterSign(c);
}

bool IsKept(const LayoutLookups& lookups, std::string_view word) {
    return lookups.kept && lookups.kept->Holds(word);
}

std::optional<LayoutFix> FromUsLayout(std::string_view word, const LayoutLookups& lookups) {
    const auto span = WordSpan(word, IsLatinKey);
    if (!span) return std::nullopt;
    auto [first, last] = *span;
    std::size_t lead = 0, trail = 0;
    while (!IsLatinLetter(word[first + lead])) ++lead;
    while (!IsLatinLetter(word[last - 1 - trail])) ++trail;
    const std::string_view letters = word.substr(first + lead, last - trail - first - lead);
    if (IsKept(lookups, letters) || IsKept(lookups, word.substr(first, last - first))) {
        return std::nullopt;
    }
    if (lookups.isEnglishWord(letters) || lookups.isDictionaryWord(letters)) return std::nullopt;

    const bool capitals = AllCapitals(letters);
    auto russian = [capitals](std::string_view keys) {
        std::string out;
        for (const char c : keys) out += capitals ? ToUpper(RussianKeyOf(c)) : RussianKeyOf(c);
        return out;
    };
    // Signs before a letter are its letters unless that makes no word (an opening quote); signs
    // at the end only when the word needs them.
    for (std::size_t dropped = 0; dropped <= lead; ++dropped) {
        for (std::size_t taken = 0; taken <= trail; ++taken) {
            const std::size_t begin = first + dropped;
            const std::size_t end = last - trail + taken;
            std::string text = russian(word.substr(begin, end - begin));
            if (lookups.isDictionaryWord(text))
                return LayoutFix{begin, end - begin, std::move(text)};
        }
    }
    return std::nullopt;
}

std::optional<LayoutFix> FromRussianLayout(std::string_view word, const LayoutLookups& lookups) {
    const auto span = WordSpan(word, IsCyrillicLetter);
    if (!span) return std::nullopt;
    const auto [first, last] = *span;
    const std::string_view letters = word.substr(first, last - first);
    if (IsKept(lookups, letters) || lookups.isDictionaryWord(letters)) return std::nullopt;

    const bool capitals = AllCapitals(letters);
    std::string english;
    for (const char c : letters) {
        // With Caps Lock on the US layout the sign keys type their own lower signs.
        const char key = EnglishKeyOf(capitals ? ToLower(c) : c);
        english += capitals && IsLatinLetter(key) ? ToUpper(key) : key;
    }
    // б ю ж at the end are the , . ; typed after the word.
    std::size_t stem = english.size();
    while (stem > 0 &&
           (english[stem - 1] == ',' || english[stem - 1] == '.' || english[stem - 1] == ';')) {
        --stem;
    }
    if (stem < 3 || !lookups.isEnglishWord(std::string_view(english).substr(0, stem))) {
        return std::nullopt;
    }
    return LayoutFix{first, last - first, std::move(english)};
}

}  // namespace

std::size_t LastWordStart(std::string_view beforeCaret) {
    std::size_t start = beforeCaret.size();
    while (start > 0 && !IsBlank(beforeCaret[start - 1])) --start;
    return start;
}

std::optional<LayoutFix> FixLayoutAtWordEnd(std::string_view beforeEnd,
                                            const LayoutLookups& lookups) {
    const std::size_t start = LastWordStart(beforeEnd);
    const std::string_view word = beforeEnd.substr(start);
    if (word.empty() || IsAddressOrNumber(word)) return std::nullopt;
    const bool latin = std::any_of(word.begin(), word.end(), IsLatinLetter);
    const bool cyrillic = std::any_of(word.begin(), word.end(), IsCyrillicLetter);
    if (latin == cyrillic) return std::nullopt;
    std::optional<LayoutFix> fix =
        latin ? FromUsLayout(word, lookups) : FromRussianLayout(word, lookups);
    if (fix) fix->begin += start;
    return fix;
}

}  // namespace velaris
