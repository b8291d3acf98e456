// Keystrokes a typist saves with the popup, on a text of real prose, counted over every key.
//   ksr <text, UTF-8 or 1251> <word file, 1251> [--starter <file>] [--pairs <file>]
//       [--year <text>]
// With --year, the ranking also learns the given text three times over (a year of a busy
// typist's words, or more) and its learned file is measured: size, and reading time against
// reading the word file, as F8 does.
// Every character of the text is one key: letters, digits, signs, spaces, Enter for each line
// break; a chord is one key. After each letter of a word the typist looks at the popup's first
// page and takes the word at the first letter where the take costs fewer keys than typing the
// rest of the word and, when the text has a space right after it, that space: a taken word
// brings its space. KSR = 1 − keys ÷ characters of the text. Four typists type the same text,
// each with its own copy of the starter-only ranking learning every word as the text goes, as
// the editor learns:
//   alphabetical  list order; Down, row × Down, Enter (row + 2 keys)
//   ranked        the ranked page; the same keys
//   tab           ranked; Tab takes the first row with one key
//   digits        ranked; Tab, and Alt with the row's digit for any row of the first page
// The pages come from the editor's own functions, the word offered in the typed case and
// compared case ignored; take costs are the editor's (TakeCost).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/completion.h"
#include "core/dictionary/learned_file.h"
#include "core/dictionary/text_words.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"

namespace {

using velaris::DictionaryWords;
using velaris::TakeKeys;
using velaris::WordRanking;

struct Typist {
    const char* figure;
    bool ranked;
    std::vector<TakeKeys> takes;
    const char* note;
};

struct Outcome {
    double characters = 0;
    double keys = 0;
    std::vector<double> lookupMicros;
    std::size_t rankingBytes = 0;  // the ranking once it learned the text

    double Ksr() const { return characters > 0 ? 1.0 - keys / characters : 0.0; }
};

// Characters of `text` as keys: CR LF is one Enter.
std::size_t CharacterKeys(std::string_view text) {
    std::size_t n = text.size();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') --n;
    }
    return n;
}

// The fewest keys any of the typist's ways takes popup row `row` with.
std::optional<std::size_t> CheapestTake(const std::vector<TakeKeys>& takes, std::size_t row) {
    std::optional<std::size_t> best;
    for (const TakeKeys take : takes) {
        const std::optional<std::size_t> cost = velaris::TakeCost(take, row);
        if (cost && (!best || *cost < *best)) best = cost;
    }
    return best;
}

// Keys the typist spends on `word`, as the text has it, and on the space after it when
// `spaceFollows`: letters one by one until a take costs less than the rest.
double KeysFor(const DictionaryWords& words, const WordRanking* ranking,
               const std::vector<TakeKeys>& takes, std::string_view word, bool spaceFollows,
               std::vector<double>* micros) {
    const std::string lower = velaris::ToLower(word);
    const std::size_t length = word.size();
    const std::size_t typedAll = length + (spaceFollows ? 1 : 0);
    const std::size_t cheapest = CheapestTake(takes, 0).value_or(typedAll);
    std::vector<std::size_t> ranked;
    // Past the letter where even the cheapest take stops paying, no page is looked at.
    for (std::size_t k = 1; k < length && k + cheapest < typedAll; ++k) {
        const std::string_view typed = word.substr(0, k);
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
            if (velaris::ToLower(page.words[r]) != lower) continue;
            const std::optional<std::size_t> cost = CheapestTake(takes, r);
            if (cost && k + *cost < typedAll) return static_cast<double>(k + *cost);
            break;
        }
    }
    return static_cast<double>(typedAll);
}

// The typist types the whole text; `ranking` (none: list order) learns as it goes.
Outcome Simulate(const std::string& text, const DictionaryWords& words, const Typist& typist,
                 WordRanking* ranking, bool timeLookups) {
    Outcome out;
    std::size_t typedTo = 0;  // what comes before is counted
    velaris::ForEachWord(text, [&](std::string_view word, bool newSentence) {
        const std::size_t at = static_cast<std::size_t>(word.data() - text.data());
        const std::size_t end = at + word.size();
        const bool spaceFollows = end < text.size() && text[end] == ' ';
        out.keys += static_cast<double>(
            CharacterKeys(std::string_view(text).substr(typedTo, at - typedTo)));
        // The editor breaks the context as the sentence ends, before the next word is typed.
        if (ranking && newSentence) ranking->BreakContext();
        out.keys += KeysFor(words, ranking, typist.takes, word, spaceFollows,
                            timeLookups ? &out.lookupMicros : nullptr);
        typedTo = end + (spaceFollows ? 1 : 0);
        if (ranking) velaris::LearnTypedWord(*ranking, words, velaris::ToLower(word));
    });
    out.keys += static_cast<double>(CharacterKeys(std::string_view(text).substr(typedTo)));
    out.characters = static_cast<double>(CharacterKeys(text));
    if (ranking) out.rankingBytes = ranking->MemoryBytes();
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
        std::fprintf(
            stderr,
            "ksr <текст> <файл слов> [--starter <файл>] [--pairs <файл>] [--year <текст>]\n");
        return 2;
    }
    std::filesystem::path starter = velaris::StarterFilePath(argv[2]);
    std::filesystem::path starterPairs = velaris::StarterPairsFilePath(argv[2]);
    std::filesystem::path yearText;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--starter") starter = argv[i + 1];
        if (std::string_view(argv[i]) == "--pairs") starterPairs = argv[i + 1];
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
        if (const char* v = std::getenv("KSR_SAVING_POWER")) model.savingPower = std::atof(v);
        if (const char* v = std::getenv("KSR_STARTER_PAIR_WEIGHT")) {
            model.starterPairWeight = std::atof(v);
        }
        if (const char* v = std::getenv("KSR_MAX_FOLLOWERS"))
            model.maxFollowers = std::strtoul(v, nullptr, 10);
        WordRanking ranking(model);
        if (std::filesystem::exists(starter)) {
            ranking.SetStarter(velaris::ParseStarterText(velaris::ReadWholeFile(starter)));
        } else {
            std::printf("(без начальных частот: нет %s)\n", starter.c_str());
        }
        if (std::filesystem::exists(starterPairs)) {
            ranking.SetStarterPairs(
                velaris::ParseStarterPairsText(velaris::ReadWholeFile(starterPairs)));
        } else {
            std::printf("(без начальных пар: нет %s)\n", starterPairs.c_str());
        }
        const WordRanking starterOnly = ranking;

        const std::vector<Typist> typists = {
            {"ksr_alphabetical", false, {TakeKeys::Arrows}, "(list order, arrows and Enter)"},
            {"ksr_ranked", true, {TakeKeys::Arrows}, "(ranked, arrows and Enter)"},
            {"ksr_tab",
             true,
             {TakeKeys::Arrows, TakeKeys::Tab},
             "(goal >= 0.18; Tab for the first row)"},
            {"ksr_digits",
             true,
             {TakeKeys::Arrows, TakeKeys::Tab, TakeKeys::AltDigit},
             "(goal >= 0.35; Tab, Alt+1 to Alt+8)"},
        };
        // The ranked typist's lookups are timed, and it learns on the ranking made as the editor
        // makes it, whose memory is measured (a copy's vectors grow differently); the others
        // learn on copies.
        constexpr std::size_t kRanked = 1;
        std::vector<Outcome> outcomes;
        for (std::size_t i = 0; i < typists.size(); ++i) {
            WordRanking copy = starterOnly;
            WordRanking* learning = !typists[i].ranked ? nullptr : i == kRanked ? &ranking : &copy;
            // Each typist's ranking leaves out the words its own cheapest take cannot pay for.
            std::size_t cheapest = 2;
            for (const TakeKeys method : typists[i].takes) {
                cheapest = std::min(cheapest, velaris::TakeCost(method, 0).value_or(cheapest));
            }
            if (learning) learning->SetCheapestTake(cheapest);
            outcomes.push_back(Simulate(text, words, typists[i], learning, i == kRanked));
        }
        const Outcome& ranked = outcomes[kRanked];
        const double fileBytes = static_cast<double>(std::filesystem::file_size(wordFile));
        std::printf("%.0f characters of %s\n", ranked.characters, argv[1]);
        for (std::size_t i = 0; i < typists.size(); ++i) {
            std::printf("FIGURE %s %.3f  %s\n", typists[i].figure, outcomes[i].Ksr(),
                        typists[i].note);
        }
        std::printf(
            "FIGURE lookup_ranked_median_us %.2f  (goal <= 20; lookup and first page, "
            "fragments of 1 to %zu letters)\n",
            Median(ranked.lookupMicros), std::size_t{6});
        std::printf(
            "FIGURE ranked_memory_vs_word_file %.2f  (goal <= 2.5; list %.1f MB, "
            "ranking %.1f MB, file %.1f MB)\n",
            static_cast<double>(words.MemoryBytes() + ranked.rankingBytes) / fileBytes,
            static_cast<double>(words.MemoryBytes()) / 1e6,
            static_cast<double>(ranked.rankingBytes) / 1e6, fileBytes / 1e6);
        if (!yearText.empty()) MeasureYear(yearText, wordFile, words, starterOnly);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
