// A word file and a typed fragment: the sorted list holds no duplicates and is in order, the
// lookup finds the first word that begins with the fragment's letters, a page of candidates
// taken from there holds only such words and ends with them, and a word added twice is refused
// the second time.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "core/dictionary/completion.h"
#include "core/dictionary/dictionary_words.h"
#include "core/text/collation.h"
#include "core/text/cp1251.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    const std::string fragment = input.ConsumeRandomLengthString(8);
    const std::string text = input.ConsumeRemainingBytesAsString();
    DictionaryWords words;
    words.SetMode(WordListMode::Sorted);
    words.AssignText(text);
    for (std::size_t i = 1; i < words.size(); ++i) {
        Check(CompareWordsIgnoringCase(words[i - 1], words[i]) < 0);
    }
    const auto weights = LetterWeights(fragment);
    if (const auto found = FindFirstMatch(words, fragment)) {
        Check(CompareLetterPrefix(words[*found], weights) == 0);
        if (*found > 0) Check(CompareLetterPrefix(words[*found - 1], weights) < 0);
        const CandidatePageResult page = CandidatePage(words, fragment, *found, kFirstPageSize);
        // As many of the words from the match on as begin like the fragment, up to a page.
        std::size_t matches = 0;
        while (*found + matches < words.size() && matches < kFirstPageSize &&
               CompareLetterPrefix(words[*found + matches], weights) == 0) {
            ++matches;
        }
        Check(page.words.size() == matches && page.next == *found + matches);
        for (const std::string& offered : page.words) {
            Check(CompareLetterPrefix(offered, weights) == 0);
        }
        if (matches < kFirstPageSize) {
            Check(CandidatePage(words, fragment, page.next, kNextPageSize).words.empty());
        }
    }
    if (!fragment.empty()) {
        words.Add(fragment);
        Check(!words.Add(fragment));
        Check(words.Find(fragment).has_value());
    }
    return 0;
}
