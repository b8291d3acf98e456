// The punctuation groups as stored ("Deistvia"), a line and a column: every byte classifies, and
// a spacing rule changes the line only at its end, by one space at most on each side of the
// sign, with the column following the change.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "core/dictionary/completion.h"
#include "core/typing/punctuation.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    PunctuationTable table;
    ParsePunctuationRules(table, input.ConsumeRandomLengthString(64));
    for (int c = 0; c < 256; ++c) ClassifySign(table, static_cast<char>(c));
    const unsigned rule = input.ConsumeIntegralInRange<unsigned>(0, 7);
    const std::string line = input.ConsumeRemainingBytesAsString();
    bool capital = input.ConsumeBool(), after = false;
    const SpacedLine out =
        ApplySpacingRule(line, rule, static_cast<int>(line.size()), capital, after);
    Check(out.line.size() + 1 >= line.size() && out.line.size() <= line.size() + 2);
    Check(out.column - static_cast<int>(line.size()) ==
          static_cast<int>(out.line.size()) - static_cast<int>(line.size()));
    if (line.size() >= 2) {  // what lies before the sign's neighbour is never touched
        Check(out.line.compare(0, line.size() - 2, line, 0, line.size() - 2) == 0);
    }
    for (int column = -1; column <= static_cast<int>(line.size()) + 1; ++column) {
        WordAtCaret(line, column);
        Check(WordStartBefore(line, column) <= line.size());
    }
    CapitalizeLastCharacter(line);
    return 0;
}
