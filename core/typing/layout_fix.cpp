#include "core/typing/layout_fix.h"

#include <algorithm>
#include <vector>

#include "core/text/cp1251.h"
#include "core/text/text_lines.h"
#include "core/typing/key_layouts.h"

namespace velaris {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Numbers, mail and web addresses, paths, host names and code (variables, printf's formats,
// names_with_underscores) are typed on purpose as they are. One
// dot between Latin letters is left to the dictionary: it is the ю of "rk.x" (ключ) far more often
// than a file name's that converts to a Russian word; two make a host or a dotted name.
bool IsAddressOrNumber(std::string_view word) {
    std::size_t dotsBetweenLetters = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (IsDigit(c) || std::string_view("@/\\%$=&#|_").find(c) != std::string_view::npos) {
            return true;
        }
        dotsBetweenLetters += c == '.' && i > 0 && i + 1 < word.size() &&
                              IsLatinLetter(word[i - 1]) && IsLatinLetter(word[i + 1]);
    }
    return dotsBetweenLetters >= 2;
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

bool IsKept(const LayoutLookups& lookups, std::string_view word) {
    return lookups.kept && lookups.kept->Holds(word);
}

std::string OnRussianLayout(std::string_view keys, bool capitals) {
    std::string out;
    for (const char c : keys) out += capitals ? ToUpper(RussianKeyOf(c)) : RussianKeyOf(c);
    return out;
}

// A dictionary word, or words joined by hyphens that the dictionary has each ("по-разному").
bool IsRussianWord(const std::string& text, const LayoutLookups& lookups) {
    if (lookups.isDictionaryWord(text)) return true;
    if (text.find('-') == std::string::npos) return false;
    for (const std::string_view part : SplitAt(text, '-')) {
        if (part.size() < 2 || !lookups.isDictionaryWord(part)) return false;
    }
    return true;
}

std::optional<LayoutFix> FromUsLayout(std::string_view word, const LayoutLookups& lookups) {
    // Two quotes of a kind in a word are quotes, not Э or э.
    const bool doubleQuotes = std::count(word.begin(), word.end(), '"') >= 2;
    const bool singleQuotes = std::count(word.begin(), word.end(), '\'') >= 2;
    auto isKey = [&](char c) {
        if (c == '"') return !doubleQuotes;
        if (c == '\'') return !singleQuotes;
        return IsLatinLetter(c) || IsRussianLetterSign(c);
    };
    std::size_t first = 0;
    while (first < word.size() && !isKey(word[first])) ++first;
    // The keys from there on, a hyphen after a letter joining two words ("rnj-nj").
    std::size_t last = first;
    while (last < word.size()) {
        if (isKey(word[last])) {
            ++last;
        } else if (word[last] == '-' && IsLatinLetter(word[last - 1]) && last + 1 < word.size() &&
                   isKey(word[last + 1])) {
            ++last;
        } else {
            break;
        }
    }
    if (first == last || std::any_of(word.begin() + last, word.end(), IsLatinLetter)) {
        return std::nullopt;
    }
    // A command's option ("-r", "[-C", "--help"), a hidden file or extension (".conf"), a call.
    if (first > 0 && word[first - 1] == '-') return std::nullopt;
    if (last < word.size() && word[last] == '(') return std::nullopt;
    if (word[first] == '.' && first + 1 < last && IsLatinLetter(word[first + 1])) {
        return std::nullopt;
    }
    std::size_t lead = 0, trail = 0;
    while (!IsLatinLetter(word[first + lead])) ++lead;
    while (!IsLatinLetter(word[last - 1 - trail])) ++trail;
    const std::string_view letters = word.substr(first + lead, last - trail - first - lead);
    // Short words in capitals are abbreviations (GTK, KB); a capital after a small letter makes
    // a name or a unit (kB, iPhone).
    if (AllCapitals(letters) && letters.size() <= 3) return std::nullopt;
    for (std::size_t i = 1; i < letters.size(); ++i) {
        if (IsUpper(letters[i]) && IsLetter(letters[i - 1]) && !IsUpper(letters[i - 1])) {
            return std::nullopt;
        }
    }
    const bool capitals = AllCapitals(letters);

    // Signs at the end belong to the word only when it needs them, except those that end no
    // word as punctuation: [ { ` ~ (х Х ё Ё).
    std::size_t surely = 0;
    while (surely < trail &&
           std::string_view("[{`~").find(word[last - trail + surely]) != std::string_view::npos) {
        ++surely;
    }
    std::vector<std::size_t> takes;
    for (std::size_t taken = surely; taken <= trail; ++taken) takes.push_back(taken);
    for (std::size_t taken = surely; taken-- > 0;) takes.push_back(taken);

    // Signs before a letter are letters, but for an opening quote or bracket that makes no word
    // with them.
    for (std::size_t dropped = 0; dropped <= lead; ++dropped) {
        const std::size_t begin = first + dropped;
        if (dropped > 0 &&
            std::string_view("\"'`[{<").find(word[begin - 1]) == std::string_view::npos) {
            break;
        }
        const std::string_view typed = word.substr(begin, last - trail + surely - begin);
        if (IsKept(lookups, typed) || lookups.isEnglishWord(typed) ||
            lookups.isDictionaryWord(typed)) {
            return std::nullopt;
        }
        for (const std::size_t taken : takes) {
            const std::size_t end = last - trail + taken;
            // A letter alone, or a capital with a sign that may be punctuation ("V.", "R,"), is
            // as often a name or a variable as a mistyped preposition: the word after it decides
            // (WithLettersBefore).
            if (end - begin == 1 || (end - begin == 2 && taken > surely && IsUpper(word[begin]))) {
                continue;
            }
            std::string text = OnRussianLayout(word.substr(begin, end - begin), capitals);
            if (IsRussianWord(text, lookups)) return LayoutFix{begin, end - begin, std::move(text)};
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

// One-letter words typed on the US layout just before a word put right were typed there too:
// "d ujhjlt" is "в городе".
void WithLettersBefore(std::string_view line, LayoutFix& fix, const LayoutLookups& lookups) {
    while (fix.begin >= 2 && IsBlank(line[fix.begin - 1])) {
        std::size_t gap = fix.begin - 1;
        while (gap > 0 && IsBlank(line[gap - 1])) --gap;
        if (gap == 0 || !IsLatinLetter(line[gap - 1]) || (gap >= 2 && !IsBlank(line[gap - 2]))) {
            return;
        }
        const std::string_view letter = line.substr(gap - 1, 1);
        if (IsKept(lookups, letter) || lookups.isEnglishWord(letter)) return;
        std::string russian = OnRussianLayout(letter, false);
        if (!lookups.isDictionaryWord(russian)) return;
        fix.text = russian + std::string(line.substr(gap, fix.begin - gap)) + fix.text;
        fix.length += fix.begin - (gap - 1);
        fix.begin = gap - 1;
    }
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
    if (!fix) return std::nullopt;
    fix->begin += start;
    if (latin && fix->begin == start) WithLettersBefore(beforeEnd, *fix, lookups);
    return fix;
}

}  // namespace velaris
