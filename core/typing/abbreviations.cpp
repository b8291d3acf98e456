#include "core/typing/abbreviations.h"

#include <algorithm>
#include <optional>

#include "core/text/cp1251.h"
#include "core/files/document_file.h"
#include "core/files/file_io.h"

namespace velaris {
namespace {

// The same list ships as the program folder's file, for the typist to extend.
constexpr char kBuiltInUtf8[] =
    "т. е.\nт. к.\nт. д.\nт. п.\nдр.\nпр.\nсм.\nруб.\nкоп.\nг.\nгг.\nв.\nвв.\nул.\nд.\nстр.\nим.\n"
    "проф.\nтел.\nнапр.\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Lower case, one space between words, none after a full stop inside ("т. е." and "т.е." are one
// abbreviation, as the full stop's rule spaces them alike).
std::string Normalized(std::string_view written) {
    std::string out;
    bool blank = false;
    for (const char c : written) {
        if (IsBlank(c) || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && out.back() != '.') out += ' ';
        blank = false;
        out += ToLower(c);
    }
    return out;
}

// `form` at the end of `line`: a space in it stands for any run of spaces, and any run may follow
// a full stop inside it; the character before must be no letter.
bool EndsWithForm(std::string_view line, std::string_view form) {
    std::size_t j = line.size();
    auto skipSpaces = [&] {
        while (j > 0 && IsBlank(line[j - 1])) --j;
    };
    for (std::size_t k = form.size(); k-- > 0;) {
        if (form[k] == ' ') {
            if (j == 0 || !IsBlank(line[j - 1])) return false;
            skipSpaces();
            continue;
        }
        if (j == 0 || ToLower(line[j - 1]) != form[k]) return false;
        --j;
        if (k > 0 && form[k - 1] == '.') skipSpaces();
    }
    return j == 0 || !IsLetter(line[j - 1]);
}

}  // namespace

Abbreviations::Abbreviations() : Abbreviations(FromLines(Cp(kBuiltInUtf8))) {}

Abbreviations Abbreviations::FromLines(std::string_view text) {
    std::vector<std::string> forms;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string form = Normalized(text.substr(start, end - start));
        // "т." of "т. е." ends no sentence either: the "е" that follows is no sentence's start.
        for (std::size_t stop = form.find('.'); stop != std::string::npos;
             stop = form.find('.', stop + 1)) {
            forms.push_back(form.substr(0, stop + 1));
        }
        start = end + 1;
    }
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return Abbreviations(std::move(forms));
}

bool Abbreviations::EndsLine(std::string_view line) const {
    if (line.empty() || line.back() != '.') return false;
    return std::any_of(forms_.begin(), forms_.end(),
                       [line](const std::string& form) { return EndsWithForm(line, form); });
}

Abbreviations ReadAbbreviations(const std::filesystem::path& programDir) {
    const std::filesystem::path file = programDir / kAbbreviationsFileUtf8;
    const std::optional<std::string> bytes = ReadFileIfExists(file);
    if (!bytes) return {};
    const std::string utf8 = DecodeDocument(*bytes).utf8;
    std::string text;
    std::size_t start = 0;
    for (int number = 1; start <= utf8.size(); ++number) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        text += Utf8ToCp1251(utf8.substr(start, end - start),
                             "файл «" + file.string() + "», строка " + std::to_string(number));
        text += '\n';
        start = end + 1;
    }
    return Abbreviations::FromLines(text);
}

}  // namespace velaris
