// Keystrokes a typist saves with the popup, on a text of real prose, ranked against list order.
//   ksr <text, UTF-8 or 1251> <word file, 1251> [--starter <file>] [--year <text>]
// With --year, the ranking also learns the given text three times over (a year of a busy
// typist's words, or more) and its learned file is measured: size, and reading time against
// reading the word file, as F8 does.
// The typist types each word's letters, one key each. Once the first k letters are typed and the
// word is on the popup's first page at row r, it takes it with r + 2 keys (Down, r × Down,
// Enter), at the first k where k + r + 2 is less than the word's length. KSR = 1 − keys ÷
// letters, over the words' letters, case ignored. The ranking learns every word as the text
// goes, as the editor does; the pages come from the editor's own functions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/dictionary/completion.h"
#include "core/dictionary/learned_file.h"
#include "core/dictionary/text_words.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"

namespace {

using velaris::DictionaryWords;
using velaris::WordRanking;

struct Outcome {
    double letters = 0;
    double keys = 0;
    std::vector<double> lookupMicros;

    double Ksr() const { return letters > 0 ? 1.0 - keys / letters : 0.0; }
};

// Keys the typist spends on `word` (lower case) with the popup as `ranking` orders it.
double KeysFor(const DictionaryWords& words, const WordRanking* ranking, const std::string& word,
               std::vector<double>* micros) {
    const std::size_t length = word.size();
    std::vector<std::size_t> ranked;
    for (std::size_t k = 1; k + 2 < length; ++k) {
        const std::string typed = word.substr(0, k);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::size_t> first = velaris::FindFirstMatch(words, typed);
        if (!first) break;
        const velaris::CandidatePageResult page =
            velaris::FirstCandidatePage(words, ranking, typed, *first, ranked);
        if (micros && k <= 6) {
            micros->push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        for (std::size_t r = 0; r < page.words.size(); ++r) {
            if (k + r + 2 >= length) break;
            if (velaris::ToLower(page.words[r]) == word) return static_cast<double>(k + r + 2);
        }
    }
    return static_cast<double>(length);
}

Outcome Simulate(const std::string& text, const DictionaryWords& words, WordRanking* ranking) {
    Outcome out;
    velaris::ForEachWord(text, [&](std::string_view w, bool newSentence) {
        const std::string word = velaris::ToLower(w);
        out.letters += static_cast<double>(word.size());
        out.keys += KeysFor(words, ranking, word, ranking ? &out.lookupMicros : nullptr);
        if (!ranking) return;
        if (newSentence) ranking->BreakContext();
        velaris::LearnTypedWord(*ranking, words, word);
    });
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A year of typing: what the file becomes and how long reading it takes against the word file.
void MeasureYear(const std::filesystem::path& yearText, const std::filesystem::path& wordFile,
                 const DictionaryWords& words, const WordRanking& starterOnly) {
    WordRanking year = starterOnly;
    const std::string text = velaris::TextAsCp1251(velaris::ReadWholeFile(yearText));
    std::size_t learned = 0;
    for (int pass = 0; pass < 3; ++pass) {
        velaris::LearnFromText(year, words, text, [](double) { return true; });
        velaris::ForEachWord(text, [&](std::string_view, bool) { ++learned; });
    }
    const std::string file = year.LearnedText();
    std::vector<double> readMs, dictionaryMs;
    for (int run = 0; run < 5; ++run) {
        readMs.push_back(MillisecondsOf([&] {
            WordRanking again = starterOnly;
            again.ReadLearned(file);
        }));
        dictionaryMs.push_back(MillisecondsOf([&] {
            DictionaryWords list;
            list.AssignText(velaris::ReadLargeFile(wordFile));
            list.SetMode(velaris::WordListMode::Sorted);
        }));
    }
    std::printf("a year: %zu words learned, file %.1f MB, read in %.0f ms, word file in %.0f ms\n",
                learned, static_cast<double>(file.size()) / 1e6, Median(readMs),
                Median(dictionaryMs));
    std::printf("FIGURE learned_year_mb %.1f  (goal < 20)\n",
                static_cast<double>(file.size()) / 1e6);
    std::printf(
        "FIGURE learned_read_vs_word_file_read %.2f  (goal <= 1: within the time F8 reads the "
        "words)\n",
        Median(readMs) / Median(dictionaryMs));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "ksr <текст> <файл слов> [--starter <файл>] [--year <текст>]\n");
        return 2;
    }
    std::filesystem::path starter = velaris::StarterFilePath(argv[2]);
    std::filesystem::path yearText;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--starter") starter = argv[i + 1];
        if (std::string_view(argv[i]) == "--year") yearText = argv[i + 1];
    }
    try {
        const std::string text = velaris::TextAsCp1251(velaris::ReadWholeFile(argv[1]));
        const std::filesystem::path wordFile = argv[2];
        DictionaryWords words;
        words.AssignText(velaris::ReadLargeFile(wordFile));
        words.SetMode(velaris::WordListMode::Sorted);

        // The model's constants can be tried out from the environment.
        velaris::RankingModel model;
        if (const char* v = std::getenv("KSR_HALF_LIFE")) model.halfLife = std::atof(v);
        if (const char* v = std::getenv("KSR_STARTER_USES")) model.starterUses = std::atof(v);
        if (const char* v = std::getenv("KSR_PAIR_WEIGHT")) model.pairWeight = std::atof(v);
        WordRanking ranking(model);
        if (std::filesystem::exists(starter)) {
            ranking.SetStarter(velaris::ParseStarterText(velaris::ReadWholeFile(starter)));
        } else {
            std::printf("(без начальных частот: нет %s)\n", starter.c_str());
        }
        const WordRanking starterOnly = ranking;

        const Outcome alphabetical = Simulate(text, words, nullptr);
        const Outcome ranked = Simulate(text, words, &ranking);
        const double fileBytes = static_cast<double>(std::filesystem::file_size(wordFile));
        std::printf("%.0f letters of %s\n", ranked.letters, argv[1]);
        std::printf("FIGURE ksr_ranked %.3f  (goal >= 0.25)\n", ranked.Ksr());
        std::printf("FIGURE ksr_alphabetical %.3f  (list order, as without ranking)\n",
                    alphabetical.Ksr());
        std::printf(
            "FIGURE lookup_ranked_median_us %.2f  (goal <= 20; lookup and first page, "
            "fragments of 1 to %zu letters)\n",
            Median(ranked.lookupMicros), std::size_t{6});
        std::printf(
            "FIGURE ranked_memory_vs_word_file %.2f  (goal <= 2.5; list %.1f MB, "
            "ranking %.1f MB, file %.1f MB)\n",
            static_cast<double>(words.MemoryBytes() + ranking.MemoryBytes()) / fileBytes,
            static_cast<double>(words.MemoryBytes()) / 1e6,
            static_cast<double>(ranking.MemoryBytes()) / 1e6, fileBytes / 1e6);
        if (!yearText.empty()) MeasureYear(yearText, wordFile, words, starterOnly);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
