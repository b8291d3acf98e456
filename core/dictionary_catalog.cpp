/*
 * Keeps the list of dictionaries in a catalogue file of bar-separated lines and copies dictionary
 * files under the program folder. ReadDictionaryCatalog parses each line with ParseCatalogLine.
 * AddDictionary and RemoveCatalogEntry change only the catalogue in memory, which
 * WriteDictionaryCatalog then saves whole and atomically. Every stored file name goes through
 * ResolveStoredPath, and Number is kept equal to an entry's position.
 */
#include "core/dictionary_catalog.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/file_io.h"

namespace velaris {
namespace {

// Keeps at most kCatalogTextCapacity bytes, so two texts that agree up to that length are stored
// alike.
std::string Cut(std::string_view text) {
    return std::string(text.substr(0, kCatalogTextCapacity));
}

// Takes the text before each of the first four bars, so "0|Main|a.txt|1|" gives Number 0, Name
// "Main", FileName "a.txt" and flag "1". A line with fewer than four bars gives nullopt and leaves
// unreadable untouched, so the caller skips it. A number that is empty, holds other characters ("
// 1", "2x") or overflows int32 sets unreadable.
std::optional<DictionaryEntry> ParseCatalogLine(std::string_view line, bool& unreadable) {
    std::string_view fields[4];
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) return std::nullopt;  // not a catalogue line: skipped
        field = line.substr(start, bar - start);
        start = bar + 1;
    }
    DictionaryEntry entry;
    const std::string_view number = fields[0];
    const auto [end, err] =
        std::from_chars(number.data(), number.data() + number.size(), entry.Number);
    if (number.empty() || err != std::errc{} || end != number.data() + number.size()) {
        unreadable = true;
        return std::nullopt;
    }
    entry.Name = Cut(fields[1]);
    entry.FileName = Cut(fields[2]);
    entry.DefaultFlag = std::string(fields[3].substr(0, 1));
    return entry;
}

// Rejects names that are empty or only spaces and tabs, and "." and "..". It also rejects names
// holding a bar, which would split the catalogue line, a slash or backslash, a control byte, DEL
// or kPlaceholder.
bool IsValidDictionaryName(std::string_view name) {
    if (name.find_first_not_of(" \t") == std::string_view::npos) return false;
    if (name == "." || name == "..") return false;
    for (const char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '|' || c == '/' || c == '\\' || b < 0x20 || b == 0x7F || c == kPlaceholder) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DictionaryFolder() {
    return Cp(kDictionaryFolderUtf8);
}
std::string CatalogFile() {
    return Cp(kCatalogFileUtf8);
}

// The catalogue is emptied first, so every early return leaves it empty; a missing file gives 0
// with problem untouched.
int ReadDictionaryCatalog(const std::filesystem::path& programDir, DictionaryCatalog& catalog,
                          std::string* problem) {
    catalog.clear();
    const std::filesystem::path file = ResolveStoredPath(programDir, CatalogFile());
    std::optional<std::string> text;
    try {
        text = ReadFileIfExists(file);
    } catch (const FileError& e) {
        // A read error means the same as a broken file for the start: no dictionaries. The file
        // itself is left where it is, since it may be readable again later.
        if (problem) *problem = e.what();
        return 0;
    }
    if (!text) return 0;

    DictionaryCatalog read;
    bool unreadable = false;
    std::size_t start = 0;
    while (start < text->size() && !unreadable) {
        // After a CR LF the LF starts an empty line, which has no bar and is skipped like any
        // other non-catalogue line.
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) end = text->size();
        if (auto entry =
                ParseCatalogLine(std::string_view(*text).substr(start, end - start), unreadable)) {
            // Numbers always equal positions, whatever a hand-edited file says.
            entry->Number = static_cast<std::int32_t>(read.size());
            read.push_back(std::move(*entry));
        }
        start = end + 1;
    }
    // One unreadable number discards the whole file. It is renamed to "<name>.bad" so the next
    // start does not read it again, and problem tells whether the renaming worked.
    if (unreadable) {
        std::filesystem::path aside = file;
        aside += ".bad";
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (problem) {
            *problem =
                "Файл каталога словарей «" + file.string() +
                "» повреждён: номер словаря не является числом. " +
                (ec ? "Файл оставлен на месте." : "Файл сохранён как «" + aside.string() + "».") +
                " Программа работает без словарей.";
        }
        return 0;
    }
    catalog = std::move(read);
    return static_cast<int>(catalog.size());
}

// Each entry becomes "Number|Name|FileName|flag|" followed by CR LF, with Number written as
// stored. The flag is "1" only at defaultPosition, so a negative or too large position marks none.
void WriteDictionaryCatalog(const std::filesystem::path& programDir,
                            const DictionaryCatalog& catalog, int defaultPosition) {
    std::string text;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const DictionaryEntry& e = catalog[i];
        text += std::to_string(e.Number) + "|" + e.Name + "|" + e.FileName + "|" +
                (static_cast<int>(i) == defaultPosition ? "1" : "0") + "|\r\n";
    }
    WriteFileAtomically(ResolveStoredPath(programDir, CatalogFile()), text);
}

// An out-of-range position changes nothing. For example, removing position 1 of four entries
// renumbers the last two to 1 and 2 and returns 3.
int RemoveCatalogEntry(DictionaryCatalog& catalog, int position) {
    if (position < 0 || position >= static_cast<int>(catalog.size())) {
        return static_cast<int>(catalog.size());
    }
    catalog.erase(catalog.begin() + position);
    for (std::size_t i = static_cast<std::size_t>(position); i < catalog.size(); ++i) {
        catalog[i].Number = static_cast<std::int32_t>(i);
    }
    return static_cast<int>(catalog.size());
}

AddDictionaryOutcome AddDictionary(const std::filesystem::path& programDir,
                                   DictionaryCatalog& catalog, const std::filesystem::path& source,
                                   std::string_view name) {
    if (!IsValidDictionaryName(name)) return AddDictionaryOutcome::InvalidName;
    DictionaryEntry entry;
    entry.Number = static_cast<std::int32_t>(catalog.size());
    entry.Name = Cut(name);
    // The file name is cut like the name, so two long names can share one file name, and the
    // second then gives AlreadyPresent.
    entry.FileName = Cut(DictionaryFolder() + std::string(name) + ".txt");
    for (const DictionaryEntry& e : catalog) {
        if (e.FileName == entry.FileName) return AddDictionaryOutcome::AlreadyPresent;
    }
    const std::filesystem::path folder = ResolveStoredPath(programDir, DictionaryFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) ThrowFileError("Не удалось создать папку словарей", folder, ec.value());
    const std::filesystem::path target = ResolveStoredPath(programDir, entry.FileName);
    // A file already at the target is reused unchanged. The entry is appended only after the copy,
    // so a throw leaves the catalogue as it was; saving it is left to WriteDictionaryCatalog.
    if (!std::filesystem::exists(target, ec)) CopyFileWithDate(source, target);
    catalog.push_back(std::move(entry));
    return AddDictionaryOutcome::Added;
}

// The date is read before anything is written. A failure to set it throws after the target already
// holds the source's bytes.
void CopyFileWithDate(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::string bytes = ReadWholeFile(source);
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(source, ec);
    if (ec) ThrowFileError("Не удалось прочитать дату файла", source, ec.value());
    WriteFileAtomically(target, bytes);
    std::filesystem::last_write_time(target, modified, ec);
    if (ec) ThrowFileError("Не удалось установить дату файла", target, ec.value());
}

}  // namespace velaris
