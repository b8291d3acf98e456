/*
 * Finds the starter, starter-pair and learned files beside a word file by appending suffixes to
 * its name, parses the two tab-separated starter formats, and feeds all three into a WordRanking.
 * Loading reads both starters first and the learned file last, keeping the learned file's stamp in
 * the returned state. Saving hands that stamp to ReplaceMerging, and when the file changed on
 * disk, the other copy's weights are summed with this copy's before writing. Parse failures
 * surface as std::invalid_argument, which the loader turns into Russian notices instead of letting
 * them escape.
 */
#include "core/dictionary/learned_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "core/files/file_io.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/text/text_lines.h"

namespace velaris {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    // Appending with += extends the file name itself rather than adding a path element, so
    // "words.txt" becomes "words.txt.freq".
    out += std::string(suffix);
    return out;
}

std::string NameForMessage(const std::filesystem::path& file) {
    return file.filename().string();
}

// A starter count: a finite number, not negative.
double StarterCount(std::string_view number) {
    double count = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
    // from_chars must consume the whole field, so "12x" or an empty count throws. Infinity, NaN
    // and negative values are refused as well.
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(count) ||
        count < 0) {
        throw std::invalid_argument("starter");
    }
    return count;
}

}  // namespace

std::filesystem::path StarterFilePath(const std::filesystem::path& wordFile) {
    return WithSuffix(wordFile, ".freq");
}

std::filesystem::path StarterPairsFilePath(const std::filesystem::path& wordFile) {
    return WithSuffix(wordFile, ".pairs");
}

std::filesystem::path LearnedFilePath(const std::filesystem::path& wordFile) {
    return WithSuffix(wordFile, ".learned");
}

std::vector<std::pair<std::string, double>> ParseStarterText(std::string_view text) {
    std::vector<std::pair<std::string, double>> counts;
    // The keys are views into `text`, which stays alive for the whole call.
    std::unordered_map<std::string_view, std::size_t> at;  // a word's place in `counts`
    ForEachLine(text, [&](int, std::string_view line) {
        if (line.empty()) return;
        const std::size_t tab = line.find('\t');
        // A tab at position 0 means an empty word, and no tab means no count; both reject the
        // line. Any further tab lands in the count field and fails StarterCount.
        if (tab == 0 || tab == std::string_view::npos) throw std::invalid_argument("starter");
        const double count = StarterCount(line.substr(tab + 1));
        const std::string_view word = line.substr(0, tab);
        const auto [it, fresh] = at.try_emplace(word, counts.size());
        if (fresh) {
            counts.emplace_back(std::string(word), count);
        } else {
            double& sum = counts[it->second].second;
            // Capping at the largest finite double keeps repeated lines from summing to infinity,
            // a value that StarterCount refuses for a single line.
            sum = std::min(sum + count, std::numeric_limits<double>::max());
        }
    });
    return counts;
}

std::vector<WordRanking::StarterPair> ParseStarterPairsText(std::string_view text) {
    std::vector<WordRanking::StarterPair> pairs;
    ForEachLine(text, [&](int, std::string_view line) {
        if (line.empty()) return;
        const std::size_t first = line.find('\t');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find('\t', first + 1);
        // Rejects an empty first word (tab at 0), a missing second tab, and an empty second word
        // (adjacent tabs); for example, "a\t\t5" fails the last test.
        if (first == 0 || second == std::string_view::npos || second == first + 1) {
            throw std::invalid_argument("starter pairs");
        }
        pairs.push_back({std::string(line.substr(0, first)),
                         std::string(line.substr(first + 1, second - first - 1)),
                         StarterCount(line.substr(second + 1))});
    });
    return pairs;
}

LearnedLoadResult LoadLearnedFiles(const std::filesystem::path& wordFile, WordRanking& ranking) {
    LearnedLoadResult result;
    // A starter file is optional, and a damaged one is said and left out: the rest still ranks.
    auto readStarter = [&](const std::filesystem::path& file, const char* what, auto use) {
        const std::optional<std::string> text = ReadFileIfExists(file);
        if (!text) return;
        try {
            use(*text);
        } catch (const std::invalid_argument&) {
            result.notices.push_back(std::string(what) + " «" + NameForMessage(file) +
                                     "» не прочитаны: файл повреждён");
        }
    };
    readStarter(StarterFilePath(wordFile), "Начальные частоты слов",
                [&](const std::string& text) { ranking.SetStarter(ParseStarterText(text)); });
    readStarter(StarterPairsFilePath(wordFile), "Начальные пары слов", [&](const std::string& text) {
        ranking.SetStarterPairs(ParseStarterPairsText(text));
    });
    const std::filesystem::path learned = LearnedFilePath(wordFile);
    const std::optional<std::string> text = ReadFileIfExists(learned, result.state.seen);
    if (!text) return result;
    try {
        ranking.ReadLearned(*text);
    } catch (const std::invalid_argument&) {
        const std::optional<std::filesystem::path> aside = SetAsideAsBad(learned);
        result.state.seen = StatusOf(learned);  // gone: the next save writes afresh
        // The notice names the ".bad" copy when moving it aside worked, and otherwise warns that
        // the next save will overwrite the file.
        result.notices.push_back(
            "Файл выученных слов «" + NameForMessage(learned) + "» не прочитан" +
            (aside ? " и отложен как «" + NameForMessage(*aside) + "»"
                   : "; отложить его не удалось, он будет заменён при сохранении"));
    }
    return result;
}

void SaveLearnedFile(const std::filesystem::path& wordFile, WordRanking& ranking,
                     LearnedFileState& state) {
    // Returns early when nothing was learned since the last sync, leaving both the file and
    // `state` untouched.
    if (!ranking.ChangedSinceSync()) return;
    const std::filesystem::path learned = LearnedFilePath(wordFile);
    std::optional<WordRanking> sum;  // only when another copy wrote the file
    state.seen = ReplaceMerging(learned, state.seen,
                                [&](const std::optional<std::string>& now, bool changed) {
                                    // The sum is reset at every call of the callback, so a result
                                    // from an earlier call never carries into this one.
                                    sum.reset();
                                    if (now && changed) {
                                        // Another copy wrote it: its words and ours add up.
                                        try {
                                            // The order matters: a copy of this ranking, then the
                                            // file's text read on top, then this ranking replayed
                                            // onto it.
                                            sum = ranking;
                                            sum->ReadLearned(*now);
                                            ranking.ReplayOnto(*sum);
                                        } catch (const std::invalid_argument&) {
                                            // A file on disk that does not parse is moved aside
                                            // and the sum dropped, so this copy's own LearnedText
                                            // is written in its place.
                                            SetAsideAsBad(learned);
                                            sum.reset();
                                        }
                                    }
                                    return (sum ? *sum : ranking).LearnedText();
                                });
    // After the write, ranking takes over the merged sum so that memory matches the file, and
    // MarkSynced makes the next save wait for new learning.
    if (sum) ranking = std::move(*sum);
    ranking.MarkSynced();
}

}  // namespace velaris
