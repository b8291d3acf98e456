// Words typed on the wrong keyboard layout, put right at each word's end, on a text of real
// prose with English terms and commands in it.
//   layout <text, UTF-8 or 1251> <word file, 1251> [--english <word list>]
// The text is typed twice, a line at a time, and at each space, tab and line end the editor's
// decision (FixLayoutAtWordEnd) is asked about the line so far and its edit made:
//   as it is          every word changed is a false fix;
//   Russian on US     every word of Cyrillic letters typed with the same keys on the US layout,
//                     the signs around it as they were; a word comes out right when its
//                     whole run of non-blank characters is as in the text. Counted: the words of
//                     two letters or more that the dictionary holds and whose keys make no
//                     English word (those the rule leaves as typed, rightly).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/english_words.h"
#include "core/dictionary/text_words.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"
#include "core/text/text_lines.h"
#include "core/typing/key_layouts.h"
#include "core/typing/layout_fix.h"

namespace {

using velaris::LayoutLookups;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Runs of non-blank characters, which no fix ever joins or splits.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Runs of Cyrillic letters.
std::vector<std::string_view> RussianWords(std::string_view token) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < token.size()) {
        while (i < token.size() && !velaris::IsCyrillicLetter(token[i])) ++i;
        const std::size_t start = i;
        while (i < token.size() && velaris::IsCyrillicLetter(token[i])) ++i;
        if (i > start) words.push_back(token.substr(start, i - start));
    }
    return words;
}

std::string OnUsLayout(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (velaris::IsCyrillicLetter(c)) c = velaris::EnglishKeyOf(c);
    }
    return out;
}

struct Typed {
    std::string line;
    std::size_t fixes = 0;
};

// The line typed key by key, the decision asked at each word's end.
Typed TypeLine(std::string_view line, const LayoutLookups& lookups, std::vector<double>& micros) {
    Typed out;
    auto wordEnds = [&] {
        if (out.line.empty() || IsBlank(out.line.back())) return;
        const auto start = std::chrono::steady_clock::now();
        const std::optional<velaris::LayoutFix> fix = FixLayoutAtWordEnd(out.line, lookups);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (!fix) return;
        out.line.replace(fix->begin, fix->length, fix->text);
        ++out.fixes;
    };
    for (const char c : line) {
        if (IsBlank(c)) wordEnds();
        out.line += c;
    }
    wordEnds();
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void PrintExamples(const char* title, const std::map<std::string, std::size_t>& examples) {
    std::vector<std::pair<std::size_t, std::string>> byCount;
    for (const auto& [what, count] : examples) byCount.emplace_back(count, what);
    std::sort(byCount.rbegin(), byCount.rend());
    std::printf("%s (%zu kinds):", title, byCount.size());
    for (std::size_t i = 0; i < byCount.size() && i < 30; ++i) {
        std::printf(" %s ×%zu;", velaris::Cp1251ToUtf8(byCount[i].second).c_str(),
                    byCount[i].first);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "layout <текст> <файл слов> [--english <список английских слов>]\n");
        return 2;
    }
    std::filesystem::path englishFile = velaris::kEnglishWordsFile;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--english") englishFile = argv[i + 1];
    }
    try {
        const std::string text = velaris::TextAsCp1251(velaris::ReadWholeFile(argv[1]));
        velaris::DictionaryWords words;
        words.AssignText(velaris::ReadLargeFile(argv[2]));
        words.SetMode(velaris::WordListMode::Sorted);

        std::vector<double> loadMs;
        std::optional<velaris::EnglishWords> english;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            english = velaris::ReadEnglishWords(englishFile);
            loadMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
        }
        if (!english) {
            std::fprintf(stderr, "Нет списка английских слов %s (пакет wamerican)\n",
                         englishFile.c_str());
            return 1;
        }

        LayoutLookups lookups;
        lookups.isDictionaryWord = [&](std::string_view w) { return words.Find(w).has_value(); };
        lookups.isEnglishWord = [&](std::string_view w) { return english->Holds(w); };

        std::vector<double> micros;
        std::size_t textWords = 0, falseFixes = 0, counted = 0, right = 0;
        std::map<std::string, std::size_t> falseExamples, missedExamples;
        for (std::string_view line : velaris::SplitAt(text, '\n')) {
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::vector<std::string_view> original = Tokens(line);
            for (const std::string_view token : original) {
                textWords += std::any_of(token.begin(), token.end(), velaris::IsLetter);
            }

            const Typed asIs = TypeLine(line, lookups, micros);
            falseFixes += asIs.fixes;
            if (asIs.fixes > 0) {
                const std::vector<std::string_view> typed = Tokens(asIs.line);
                for (std::size_t i = 0; i < original.size(); ++i) {
                    if (typed[i] != original[i]) {
                        ++falseExamples[std::string(original[i]) + " -> " + std::string(typed[i])];
                    }
                }
            }

            const std::string mistyped = OnUsLayout(line);
            const Typed typedOnUs = TypeLine(mistyped, lookups, micros);
            const std::vector<std::string_view> fixed = Tokens(typedOnUs.line);
            const std::vector<std::string_view> keys = Tokens(mistyped);
            for (std::size_t i = 0; i < original.size(); ++i) {
                for (const std::string_view word : RussianWords(original[i])) {
                    if (word.size() < 2 || !words.Find(word) ||
                        english->Holds(OnUsLayout(word))) {
                        continue;
                    }
                    ++counted;
                    if (fixed[i] == original[i]) {
                        ++right;
                    } else {
                        ++missedExamples[std::string(keys[i]) + " -> " + std::string(fixed[i])];
                    }
                }
            }
        }

        std::printf("%zu words of %s; dictionary %zu words, English list %zu words (%.1f MB)\n",
                    textWords, argv[1], words.size(), english->size(),
                    static_cast<double>(english->MemoryBytes()) / 1e6);
        PrintExamples("not put right", missedExamples);
        PrintExamples("changed when typed as it is", falseExamples);
        std::printf("FIGURE layout_fixed %.4f  (goal >= 0.97; %zu of %zu Russian words typed on "
                    "the US layout)\n",
                    counted ? static_cast<double>(right) / static_cast<double>(counted) : 0.0,
                    right, counted);
        std::printf("FIGURE layout_false_fixes %.4f  (goal <= 0.001; %zu of %zu words typed as "
                    "they are)\n",
                    textWords ? static_cast<double>(falseFixes) / static_cast<double>(textWords)
                              : 0.0,
                    falseFixes, textWords);
        std::printf("FIGURE english_words_load_ms %.1f  (goal < 100; %s)\n", Median(loadMs),
                    englishFile.c_str());
        std::printf("FIGURE layout_decision_median_us %.2f  (at each word's end)\n",
                    Median(micros));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
