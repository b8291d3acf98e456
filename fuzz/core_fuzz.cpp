// One fuzz target for the file formats and text rules of the core: the first byte picks what the
// rest of the input is fed to, and each branch checks what must hold for any input.
//   make fuzz    (clang's libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/collation.h"
#include "core/completion.h"
#include "core/cp1251.h"
#include "core/dictionary_catalog.h"
#include "core/dictionary_words.h"
#include "core/document_file.h"
#include "core/errors.h"
#include "core/font_text.h"
#include "core/key_table.h"
#include "core/punctuation.h"
#include "core/settings.h"

namespace {

using namespace velaris;

// One temporary folder per process, made by mkdtemp on the first call and reused by every later
// input.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/velaris-fuzz-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern));
    }();
    return folder;
}

void Put(const std::filesystem::path& relative, std::string_view bytes) {
    std::filesystem::create_directories((Folder() / relative).parent_path());
    // Each write replaces the file, creating any folders on its path first.
    std::ofstream(Folder() / relative, std::ios::binary).write(bytes.data(), bytes.size());
}

void Check(bool condition) {
    // Aborting makes libFuzzer record the input as a crash.
    if (!condition) std::abort();
}

void Settings(std::string_view data) {
    Put("configP.ini", data);
    // Every entry read from arbitrary bytes must fit the fixed capacities of name, value and
    // comment.
    const ProgramSettings read = ReadSettings(Folder(), true);
    for (const SettingEntry& e : read) {
        Check(e.Name.size() <= kNameCapacity && e.Value.size() <= kValueCapacity &&
              e.Comment.size() <= kCommentCapacity);
    }
    KeyTable table;
    try {
        ReadKeyTable(Folder(), table);
        // A key code that is not a number throws ConversionError, which is accepted as an outcome.
        KeyCodeByName(Folder(), "F5", table);
    } catch (const ConversionError&) {
        // a code that is not a number: reported to the user
    }
}

void Catalogue(std::string_view data) {
    Put("словари/config.ini", data);
    DictionaryCatalog catalog;
    const int count = ReadDictionaryCatalog(Folder(), catalog);
    Check(count == static_cast<int>(catalog.size()));
    // Entries must be numbered by their position, from 0.
    for (std::size_t i = 0; i < catalog.size(); ++i) Check(catalog[i].Number == int(i));
    // The .bad file is removed so one input's leftover does not reach the next run.
    std::filesystem::remove(Folder() / "словари/config.ini.bad");
}

void Words(std::string_view data) {
    // The first byte picks a fragment length 0..7, e.g. data "\x0Babcdef" gives 11 % 8 = 3 and the
    // fragment "abc"; the byte still belongs to the word text too.
    const std::size_t cut = data.empty() ? 0 : static_cast<unsigned char>(data[0]) % 8;
    // Clamping the start to the size keeps substr in range for empty input.
    const std::string_view fragment = data.substr(std::min(data.size(), std::size_t{1}), cut);
    DictionaryWords words;
    words.SetMode(WordListMode::Sorted);
    words.AssignText(data);
    for (std::size_t i = 1; i < words.size(); ++i) {
        Check(CompareWordsIgnoringCase(words[i - 1], words[i]) < 0);  // sorted, no duplicates
    }
    const std::string key = ToLower(KeepLetters(fragment));
    // A match must begin with the fragment's letters, and the word before it must sort below, so
    // it is the first such word.
    const auto found = FindFirstMatch(words, fragment);
    if (found) {
        Check(ToLower(KeepLetters(words[*found])).size() >= key.size());
        Check(CompareLetterPrefix(words[*found], LetterWeights(fragment)) == 0);
        if (*found > 0) Check(CompareLetterPrefix(words[*found - 1], LetterWeights(fragment)) < 0);
        CandidatePage(words, fragment, *found, kFirstPageSize);
    }
    words.Add(fragment);
    // The second Add of the same fragment must be refused.
    Check(words.Add(fragment) == false);
}

void Document(std::string_view data) {
    const DocumentText first = DecodeDocument(data);
    DocumentEncoding encoding = first.encoding;
    const std::string bytes = EncodeDocument(first.utf8, encoding);
    // The encoding chosen on the first read is used to write, so reading the written bytes must
    // give the same text.
    const DocumentText second = DecodeDocument(bytes);
    Check(second.utf8 == first.utf8);  // what was read is what is written back
}

void Typing(std::string_view data) {
    PunctuationTable table;
    // The first half of the input is the rule table and the rest the line, e.g. 9 bytes give 4 of
    // rules and a 5-byte line.
    const std::size_t half = data.size() / 2;
    ParsePunctuationRules(table, data.substr(0, half));
    const std::string_view line = data.substr(half);
    bool capital = false, after = false;
    for (unsigned rule = 0; rule <= 6; ++rule) {
        const SpacedLine out =
            ApplySpacingRule(line, rule, static_cast<int>(line.size()), capital, after);
        // A spacing rule may shorten the line by at most one byte or lengthen it by at most two,
        // and the caret column moves by the same amount as the length.
        Check(out.line.size() + 1 >= line.size() && out.line.size() <= line.size() + 2);
        Check(out.column - static_cast<int>(line.size()) ==
              static_cast<int>(out.line.size()) - static_cast<int>(line.size()));
    }
    // Columns from -1 to one past the end check that caret positions out of range are handled.
    for (int column = -1; column <= static_cast<int>(line.size()) + 1; ++column) {
        WordAtCaret(line, column);
        Check(WordStartBefore(line, column) <= line.size());
    }
    try {
        TextToFont(line);
    } catch (const ConversionError&) {
    }
}

}  // namespace

// Empty input is skipped; the first byte mod 5 chooses the branch, e.g. 7 picks Words, and the
// remaining bytes are its data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    switch (bytes[0] % 5) {
        case 0:
            Settings(data);
            break;
        case 1:
            Catalogue(data);
            break;
        case 2:
            Words(data);
            break;
        case 3:
            Document(data);
            break;
        case 4:
            Typing(data);
            break;
    }
    return 0;
}
