/*
 * Opens a Hunspell dictionary pair from a folder and answers Speller queries by converting each
 * code page 1251 word into the dictionary's own encoding and back. Open checks that both files
 * exist and reads SET from the .aff to choose among three encodings. It then vets the .dic count
 * line, builds the Hunspell object and spells the .dic's first word as a test before handing the
 * speller out. Knows and Suggest share ToDictionary; Suggest also runs each correction back
 * through FromDictionary and drops any that cannot return to 1251.
 */
#include "core/spelling/hunspell_speller.h"

#include <hunspell/hunspell.hxx>

#include <array>
#include <cerrno>
#include <fstream>

#include "core/text/cp1251.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

// The extension is appended to the name rather than replacing anything after a dot in it, so
// "ru_RU" with ".aff" gives folder/ru_RU.aff.
std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name,
                             const char* extension) {
    return folder / (std::string(name) + extension);
}

// The letters of KOI8-R from 0xC0 on, in code page 1251: the lower case row, then the upper.
constexpr char kKoi8Letters[] =
    "\xFE\xE0\xE1\xF6\xE4\xE5\xF4\xE3\xF5\xE8\xE9\xEA\xEB\xEC\xED\xEE"
    "\xEF\xFF\xF0\xF1\xF2\xF3\xE6\xE2\xFC\xFB\xE7\xF8\xFD\xF9\xF7\xFA"
    "\xDE\xC0\xC1\xD6\xC4\xC5\xD4\xC3\xD5\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
    "\xCF\xDF\xD0\xD1\xD2\xD3\xC6\xC2\xDC\xDB\xC7\xD8\xDD\xD9\xD7\xDA";

// 1251 → KOI8-R for letters; 0 where KOI8-R has no such letter.
std::array<unsigned char, 256> Koi8Of() {
    // Bytes left at 0 are read by ToDictionary as letters the KOI8-R dictionary cannot be asked
    // about; the NUL byte also ends up 0, since it maps to itself.
    std::array<unsigned char, 256> table{};
    // The ASCII half is the same in both pages and maps to itself.
    for (int c = 0; c < 0x80; ++c) table[c] = static_cast<unsigned char>(c);
    for (int i = 0; i < 64; ++i) {
        // Entry i of kKoi8Letters is the 1251 byte of KOI8-R code 0xC0 + i, so the table is filled
        // by inverting that string.
        table[static_cast<unsigned char>(kKoi8Letters[i])] = static_cast<unsigned char>(0xC0 + i);
    }
    table[0xB8] = 0xA3;  // ё
    table[0xA8] = 0xB3;  // Ё
    return table;
}

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Throws with the errno of the failed open; a file that opens but is empty yields an empty
    // line, which Open rejects.
    if (!in) ThrowFileError("Не удалось открыть словарь орфографии", file, errno);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The value of SET in the .aff file; ISO8859-1 when it says none, as Hunspell takes it.
std::string EncodingOf(const std::filesystem::path& aff) {
    std::ifstream in(aff, std::ios::binary);
    if (!in) ThrowFileError("Не удалось открыть словарь орфографии", aff, errno);
    std::string line;
    while (std::getline(in, line)) {
        // Only a line beginning with "SET " counts, and the first such line wins.
        if (line.rfind("SET ", 0) != 0) continue;
        std::string value = line.substr(4);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value;
    }
    // Open accepts none of this, so an .aff without SET ends in the unsupported-encoding error.
    return "ISO8859-1";
}

}  // namespace

HunspellSpeller::HunspellSpeller(std::unique_ptr<Hunspell> hunspell, Encoding encoding)
    : hunspell_(std::move(hunspell)), encoding_(encoding) {}

HunspellSpeller::~HunspellSpeller() = default;

bool HunspellSpeller::Installed(const std::filesystem::path& folder, std::string_view name) {
    // With the error_code overload, exists does not throw; a failed check reads as absent.
    std::error_code error;
    return std::filesystem::exists(FileOf(folder, name, ".aff"), error) &&
           std::filesystem::exists(FileOf(folder, name, ".dic"), error);
}

std::unique_ptr<HunspellSpeller> HunspellSpeller::Open(const std::filesystem::path& folder,
                                                       std::string_view name) {
    // Missing files give nullptr rather than an exception, so callers treat an absent package as
    // an ordinary outcome.
    if (!Installed(folder, name)) return nullptr;
    const std::filesystem::path aff = FileOf(folder, name, ".aff");
    const std::filesystem::path dic = FileOf(folder, name, ".dic");
    const std::string set = EncodingOf(aff);
    Encoding encoding;
    if (set == "UTF-8") {
        encoding = Encoding::Utf8;
    } else if (set == "KOI8-R") {
        encoding = Encoding::Koi8r;
    } else if (set == "CP1251" || set == "microsoft-cp1251") {
        encoding = Encoding::Cp1251;
    } else {
        // Any other value, including the ISO8859-1 default of EncodingOf, stops here with the
        // value quoted in the message.
        ThrowFileError(
            "Словарь орфографии не подходит", aff,
            "кодировка «" + set + "» не поддерживается (нужна UTF-8, KOI8-R или CP1251)");
    }
    // Hunspell reads a damaged file without a word: the count line and its first word tell.
    const std::string count = FirstLine(dic);
    // The count must be a non-empty run of digits: "12345" passes, while "" or "12 345" fails.
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) {
        ThrowFileError("Словарь орфографии повреждён", dic, "в первой строке нет числа слов");
    }
    // Hunspell is constructed only after the cheap file checks have passed.
    auto hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    // The constructor is private, so new is called here; make_unique could not reach it.
    std::unique_ptr<HunspellSpeller> speller(new HunspellSpeller(std::move(hunspell), encoding));
    std::ifstream in(dic, std::ios::binary);
    std::string first;
    std::getline(in, first);  // the count
    // Blank lines after the count are skipped so that the first real entry is the one tested.
    while (std::getline(in, first) && first.empty()) {
    }
    // The word is cut at its first flag slash, tab, CR or space: "word/AB" becomes "word".
    first = first.substr(0, first.find_first_of("/\t\r "));
    // The word goes in raw because it is already in the dictionary's encoding; an empty word or a
    // rejection means the entries did not load.
    if (first.empty() || !speller->hunspell_->spell(first)) {
        ThrowFileError("Словарь орфографии повреждён", dic, "его слова не читаются");
    }
    return speller;
}

std::optional<std::string> HunspellSpeller::ToDictionary(std::string_view word) const {
    switch (encoding_) {
        case Encoding::Utf8:
            // Every 1251 byte converts to UTF-8; 0x98 comes out as U+FFFD.
            return Cp1251ToUtf8(word);
        case Encoding::Cp1251:
            return std::string(word);
        case Encoding::Koi8r: {
            // Built once on first use and shared by all instances.
            static const std::array<unsigned char, 256> table = Koi8Of();
            std::string out;
            for (const char c : word) {
                const unsigned char k = table[static_cast<unsigned char>(c)];
                // One unmappable byte makes the whole word unaskable, so Knows answers false and
                // Suggest returns nothing.
                if (k == 0) return std::nullopt;
                out += static_cast<char>(k);
            }
            return out;
        }
    }
    // Reached only when encoding_ holds a value outside the enum.
    return std::nullopt;
}

std::optional<std::string> HunspellSpeller::FromDictionary(std::string_view word) const {
    switch (encoding_) {
        case Encoding::Utf8:
            try {
                return Utf8ToCp1251(word);
            } catch (const ConversionError&) {
                // Utf8ToCp1251 throws both for bad UTF-8 and for characters with no 1251 byte.
                return std::nullopt;  // a correction the page cannot hold is no use here
            }
        case Encoding::Cp1251:
            return std::string(word);
        case Encoding::Koi8r: {
            std::string out;
            for (const char c : word) {
                const auto k = static_cast<unsigned char>(c);
                // ASCII passes through, and 0xC0 and up index kKoi8Letters directly, the reverse
                // of Koi8Of.
                if (k < 0x80) {
                    out += c;
                } else if (k >= 0xC0) {
                    out += kKoi8Letters[k - 0xC0];
                } else if (k == 0xA3 || k == 0xB3) {
                    out += k == 0xA3 ? '\xB8' : '\xA8';
                } else {
                    // Any other high byte has no letter in 1251 here, so the whole correction is
                    // dropped.
                    return std::nullopt;
                }
            }
            return out;
        }
    }
    return std::nullopt;
}

bool HunspellSpeller::Knows(std::string_view word) const {
    const std::optional<std::string> asked = ToDictionary(word);
    // A word that cannot be converted counts as unknown.
    return asked && hunspell_->spell(*asked);
}

std::vector<std::string> HunspellSpeller::Suggest(std::string_view word) const {
    std::vector<std::string> out;
    const std::optional<std::string> asked = ToDictionary(word);
    if (!asked) return out;
    // Corrections keep Hunspell's order; those that fail to convert back are skipped without a
    // gap.
    for (const std::string& s : hunspell_->suggest(*asked)) {
        if (std::optional<std::string> back = FromDictionary(s)) out.push_back(std::move(*back));
    }
    return out;
}

}  // namespace velaris
