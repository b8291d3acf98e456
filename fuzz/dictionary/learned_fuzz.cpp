// A learned file or a starter frequency file as anything may have left it: reading either works
// or is refused as a whole, what is read writes back as a file that reads again, and the
// ranking it gives answers a lookup.
#include <cstdint>
#include <stdexcept>

#include "core/dictionary/learned_file.h"
#include "core/dictionary/word_ranking.h"
#include "core/text/collation.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    WordRanking ranking;
    try {
        ranking.SetStarter(ParseStarterText(data));
    } catch (const std::invalid_argument&) {
        // reported and skipped by the loader
    }
    bool read = true;
    try {
        ranking.ReadLearned(data);
    } catch (const std::invalid_argument&) {
        read = false;  // set aside by the loader
    }
    if (read) {
        WordRanking again;
        try {
            again.ReadLearned(ranking.LearnedText());
        } catch (const std::invalid_argument&) {
            Check(false);  // the program's own file must read back
        }
    }
    ranking.Learn("\xef\xf0\xe8\xec\xe5\xf0");
    ranking.Best(LetterWeights("\xef"), 8, nullptr);
    return 0;
}
