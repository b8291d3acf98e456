// A line's end as typed, with a small dictionary and English list of words cut from the same
// bytes: a fix stays within the line and puts a text in place of bytes, and the hand key's
// conversion keeps the length (one key, one character).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/text/cp1251.h"
#include "core/typing/key_layouts.h"
#include "core/typing/layout_fix.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

namespace {

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = ToLower(c);
    return lower;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    std::set<std::string> russian, english;
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        russian.insert(Lower(input.ConsumeRandomLengthString(12)));
    }
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        english.insert(Lower(input.ConsumeRandomLengthString(12)));
    }
    const std::string line = input.ConsumeRemainingBytesAsString();
    const LayoutLookups lookups{
        [&](std::string_view w) { return russian.count(Lower(w)) > 0; },
        [&](std::string_view w) { return english.count(Lower(w)) > 0; }, nullptr};

    Check(LastWordStart(line) <= line.size());
    if (const auto fix = FixLayoutAtWordEnd(line, lookups)) {
        Check(fix->begin + fix->length <= line.size());
        Check(fix->length > 0 && !fix->text.empty());
    }
    const std::string switched = SwitchLayout(line);
    Check(switched.size() == line.size());
    return 0;
}
