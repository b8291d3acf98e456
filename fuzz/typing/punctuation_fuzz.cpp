// The punctuation groups as stored ("Deistvia"), a line and a column: every byte classifies, and
// a spacing rule changes the line only at its end, by one space at most on each side of the
// sign, with the column following the change. The sign's further edits (a typographic sign, a
// sign taken back into a token) keep what lies before the sign's spaced form, and a list of
// abbreviations made of the same bytes reads any line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "core/dictionary/completion.h"
#include "core/typing/punctuation.h"
#include "core/typing/typing.h"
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

    const Abbreviations abbreviations = Abbreviations::FromLines(line);
    abbreviations.EndsLine(line);
    if (line.empty()) return 0;
    const SignEdit edit = EditForSign(line, rule, capital, abbreviations, capital, after);
    Check(edit.sign < edit.line.size() && edit.line[edit.sign] == line.back());
    if (const auto typeset = TypesetSign(edit.line, edit.sign, capital)) {
        Check(typeset->size() <= edit.line.size() && typeset->size() + 2 >= edit.line.size());
        const std::size_t kept = edit.sign >= 2 ? edit.sign - 2 : 0;
        Check(typeset->compare(0, kept, edit.line, 0, kept) == 0);
    }
    if (const auto end = SignInToken(line, line.front(), capital, table)) {
        Check(end->from + 2 <= line.size() && end->text.size() == 1);
    }
    return 0;
}
