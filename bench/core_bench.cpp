// Core benchmark on the full Russian word list: loading it into a sorted list, the completion
// lookup on it and the list's memory, each printed beside a reference measured in the same run.
//
//   core_bench [--benchmark_... flags] <word file>
//   VELARIS_BENCH_WORDS=<word file> core_bench
//
// The word file holds one word per line, code page 1251, CR LF, in random order
// (bench/prepare_words.sh makes it). Scripts read the last three lines of the output:
//   FIGURE load_sort_vs_gnu_sort <ratio>   goal <= 0.25
//   FIGURE lookup_page_median_us <value>   goal <= 2
//   FIGURE list_memory_vs_file <ratio>     goal <= 2

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dictionary/completion.h"
#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/word_file.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"

extern char** environ;

namespace {

using velaris::DictionaryWords;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRuns = 5;  // per side of the load/sort comparison, after one warm-up each
constexpr std::size_t kFragments = 4096;
constexpr unsigned kSeed = 20240601;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Timing {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds of every thread
};

double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The word file read as LoadWordFile reads one (the bench's file lies outside any program folder).
void LoadSorted(const fs::path& file, DictionaryWords& words) {
    words.SetMode(velaris::WordListMode::Sorted);
    words.AssignText(velaris::ReadLargeFile(file));
}

Timing TimedLoad(const fs::path& file) {
    DictionaryWords words;
    const double cpu0 = ProcessorSeconds();
    const Clock::time_point t0 = Clock::now();
    LoadSorted(file, words);
    return {SecondsSince(t0), ProcessorSeconds() - cpu0};
}

// `LC_ALL=C sort -f -u file >/dev/null` as a user would run it: process start and exit included,
// and GNU sort free to use every core (hence its processor time beside the wall time).
Timing GnuSort(const fs::path& file) {
    std::string path = file.string();
    char sort[] = "sort", fold[] = "-f", unique[] = "-u";
    char* argv[] = {sort, fold, unique, path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, "sort", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("cannot start sort");
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("sort failed");
    }
    const double wall = SecondsSince(t0);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Beginnings of real words as a user types them: 1..6 characters of words picked at random.
std::vector<std::string> Fragments(const DictionaryWords& words) {
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, 6);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kFragments; ++i) {
        out.emplace_back(words[pick(rng)].substr(0, length(rng)));
    }
    return out;
}

// One iteration is what a keystroke costs the lookup: the first match and the first page.
void LookupPage(benchmark::State& state, const DictionaryWords& words,
                const std::vector<std::string>& fragments) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& fragment = fragments[i++ % fragments.size()];
        if (const auto pos = velaris::FindFirstMatch(words, fragment)) {
            velaris::CandidatePageResult page =
                velaris::CandidatePage(words, fragment, *pos, velaris::kFirstPageSize);
            benchmark::DoNotOptimize(page);
        }
    }
}

// Keeps the median of the repetitions while printing the usual table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    double median = -1;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

int Measure(const fs::path& file) {
    // For the reference sort; this process never calls setlocale, so it is not affected.
    setenv("LC_ALL", "C", 1);
    const double fileBytes = static_cast<double>(fs::file_size(file));

    // The first load also pays for fresh memory; it warms the page cache for both sides.
    const Timing first = TimedLoad(file);
    GnuSort(file);
    // Alternated, so that both sides see the same load of the machine.
    std::vector<double> load, loadCpu, gnu, gnuCpu;
    for (int r = 0; r < kRuns; ++r) {
        const Timing ours = TimedLoad(file);
        load.push_back(ours.wall);
        loadCpu.push_back(ours.cpu);
        const Timing reference = GnuSort(file);
        gnu.push_back(reference.wall);
        gnuCpu.push_back(reference.cpu);
    }
    const double loadRatio = Median(load) / Median(gnu);

    // The heap's growth counts what the list really holds, slack of the allocator included.
    const std::size_t heapBefore = HeapInUse();
    DictionaryWords words;
    LoadSorted(file, words);
    const double heapGrowth = static_cast<double>(HeapInUse() - heapBefore);
    const double listBytes = static_cast<double>(words.MemoryBytes());

    std::printf("word file  %s: %.0f bytes, %zu words in the sorted list\n", file.c_str(),
                fileBytes, words.size());
    std::printf(
        "load_sort  median %8.1f ms of %d runs   (LoadWordFile into a sorted list; "
        "processor time %.1f ms; first load %.1f ms)\n",
        Median(load) * 1e3, kRuns, Median(loadCpu) * 1e3, first.wall * 1e3);
    std::printf(
        "reference  median %8.1f ms of %d runs   (LC_ALL=C sort -f -u, whole process; "
        "processor time %.1f ms)\n",
        Median(gnu) * 1e3, kRuns, Median(gnuCpu) * 1e3);
    std::printf("           ratio %.3f, goal <= 0.25\n", loadRatio);
    std::printf("memory     MemoryBytes %.1f MB, heap growth (mallinfo2) %.1f MB, file %.1f MB\n",
                listBytes / 1e6, heapGrowth / 1e6, fileBytes / 1e6);
    std::printf("           ratio %.3f (heap %.3f), goal <= 2\n\n", listBytes / fileBytes,
                heapGrowth / fileBytes);
    std::fflush(stdout);

    // Google Benchmark times long stretches of calls cycling through all the fragments and divides
    // by their number; the figure is the median over repetitions of that mean per call. So short
    // and long fragments and the slow calls all count in it; a median of single calls, each timed
    // by its own clock reads, would hide the slow ones and add the clock's cost to every call.
    const std::vector<std::string> fragments = Fragments(words);
    benchmark::RegisterBenchmark(
        "lookup_page", [&](benchmark::State& state) { LookupPage(state, words, fragments); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.median < 0) throw std::runtime_error("lookup_page did not run");
    std::printf(
        "\nlookup_page median %.3f us per call (FindFirstMatch + CandidatePage of %zu), "
        "goal <= 2\n\n",
        reporter.median, velaris::kFirstPageSize);

    std::printf("FIGURE load_sort_vs_gnu_sort %.3f  (goal <= 0.25)\n", loadRatio);
    std::printf("FIGURE lookup_page_median_us %.3f  (goal <= 2)\n", reporter.median);
    std::printf("FIGURE list_memory_vs_file %.3f  (goal <= 2)\n", listBytes / fileBytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* fromEnv = std::getenv("VELARIS_BENCH_WORDS");
    if (argc > 2 || (argc < 2 && fromEnv == nullptr)) {
        std::fprintf(stderr, "usage: %s [--benchmark_...] <word file in code page 1251>\n",
                     argv[0]);
        return 2;
    }
    try {
        return Measure(fs::absolute(argc == 2 ? argv[1] : fromEnv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "core_bench: %s\n", e.what());
        return 1;
    }
}
