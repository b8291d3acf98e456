/*
 * Reads, merges and writes the dictionary catalogue file, and adds word files to the dictionary
 * folder. ReadDictionaryCatalog classifies each line with ParseCatalogLine, renumbers entries by
 * position and records a CatalogOrigin: the file stamp, the entries and the default.
 * WriteDictionaryCatalog later uses that origin. When the file changed on disk meanwhile,
 * MergeCatalog keeps the other copy's edits and applies this copy's additions, removals and
 * default choice on top, matching entries by file name. Lines that are not entries survive each
 * write, appended after the entries, and entry numbers are kept equal to positions throughout.
 */
#include "core/dictionary/dictionary_catalog.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

#include "core/files/document_file.h"
#include "core/files/file_io.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/text/text_lines.h"

namespace velaris {
namespace {

// Truncates to kCatalogTextCapacity bytes, so a 300-byte name keeps its first 255 bytes; the same
// cap applies to names and file names.
std::string Cut(std::string_view text) {
    return std::string(text.substr(0, kCatalogTextCapacity));
}

// The caller treats each kind differently: Empty lines are skipped silently, NotAnEntry lines are
// reported and kept in the file, and BadNumber makes the whole read fail.
enum class LineKind { Empty, Entry, NotAnEntry, BadNumber };

// A catalogue line is "Number|Name|FileName|flag|" exactly: fewer or more "|" (a name holding
// one), or text after the last, and the line cannot be read as written.
LineKind ParseCatalogLine(std::string_view line, DictionaryEntry& entry) {
    if (line.empty()) return LineKind::Empty;
    // Each of the four fields must end in '|'. For example "3|Words|x.txt|1|" yields "3", "Words",
    // "x.txt" and "1" with start ending at the line's size, while "3|Words|x.txt|1" fails at the
    // fourth search.
    std::string_view fields[4];
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) return LineKind::NotAnEntry;
        field = line.substr(start, bar - start);
        start = bar + 1;
    }
    if (start != line.size()) return LineKind::NotAnEntry;
    const std::string_view number = fields[0];
    // from_chars takes an optional leading '-' but no '+' or spaces, so " 3", "3a", an empty field
    // or a value outside int32 all give BadNumber.
    const auto [end, err] =
        std::from_chars(number.data(), number.data() + number.size(), entry.Number);
    if (number.empty() || err != std::errc{} || end != number.data() + number.size()) {
        return LineKind::BadNumber;
    }
    entry.Name = Cut(fields[1]);
    entry.FileName = Cut(fields[2]);
    // Only the flag's first byte is kept, so "10" reads as "1"; an empty flag field stays empty.
    entry.DefaultFlag = std::string(fields[3].substr(0, 1));
    return LineKind::Entry;
}

// Lines that are neither empty nor entries; a catalogue written back keeps them as they were.
std::vector<std::string> LinesNotEntries(std::string_view text) {
    std::vector<std::string> kept;
    ForEachLine(text, [&](int, std::string_view line) {
        DictionaryEntry entry;
        const LineKind kind = ParseCatalogLine(line, entry);
        // BadNumber lines are kept as well, so every line the parser rejects reappears after a
        // write.
        if (kind == LineKind::NotAnEntry || kind == LineKind::BadNumber) kept.emplace_back(line);
    });
    return kept;
}

// The entries of a catalogue text as the reader numbers them, and the first one flagged "1".
struct CatalogText {
    DictionaryCatalog entries;
    int defaultPosition = -1;
};

// Numbers entries the same way as ReadDictionaryCatalog, skipping non-entries, so the positions it
// returns match a catalogue read from the same text.
CatalogText EntriesOf(std::string_view text) {
    CatalogText read;
    ForEachLine(text, [&](int, std::string_view line) {
        DictionaryEntry entry;
        if (ParseCatalogLine(line, entry) != LineKind::Entry) return;
        entry.Number = static_cast<std::int32_t>(read.entries.size());
        if (entry.DefaultFlag == "1" && read.defaultPosition < 0) {
            read.defaultPosition = entry.Number;
        }
        read.entries.push_back(std::move(entry));
    });
    return read;
}

// Returns null for any out-of-range position, including -1, so "no default" and a stale default
// compare alike in SameDefault.
const std::string* FileAt(const DictionaryCatalog& catalog, int position) {
    if (position < 0 || position >= static_cast<int>(catalog.size())) return nullptr;
    return &catalog[static_cast<std::size_t>(position)].FileName;
}

// Entries are identified by exact FileName in merges and default tracking, never by Number or
// Name.
int PositionOf(const DictionaryCatalog& catalog, const std::string* fileName) {
    if (!fileName) return -1;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (catalog[i].FileName == *fileName) return static_cast<int>(i);
    }
    return -1;
}

// Two nulls are equal, meaning no default on either side; a null never equals a name; two names
// compare by content.
bool SameDefault(const std::string* a, const std::string* b) {
    return a && b ? *a == *b : a == b;
}

// What another copy left on disk, with this copy's changes since `origin` made on top.
DictionaryCatalog MergeCatalog(const CatalogOrigin& origin, const DictionaryCatalog& mine,
                               int mineDefault, const CatalogText& disk, int& mergedDefault) {
    auto holds = [](const DictionaryCatalog& c, const std::string& fileName) {
        return PositionOf(c, &fileName) >= 0;
    };
    DictionaryCatalog merged;
    // Disk entries keep disk order, except those this copy had at origin and has since removed.
    for (const DictionaryEntry& e : disk.entries) {
        const bool removedHere = holds(origin.entries, e.FileName) && !holds(mine, e.FileName);
        if (!removedHere) merged.push_back(e);
    }
    // Then come entries added here, meaning absent at origin, that the disk does not already hold.
    // For example, origin {a,b}, mine {b,c} and disk {a,b,d} merge to {b,d,c}.
    for (const DictionaryEntry& e : mine) {
        if (!holds(origin.entries, e.FileName) && !holds(merged, e.FileName)) merged.push_back(e);
    }
    for (std::size_t i = 0; i < merged.size(); ++i) merged[i].Number = static_cast<std::int32_t>(i);
    // This copy's choice of default, if it made one and its entry is still there; else the other's.
    const std::string* chosen = FileAt(mine, mineDefault);
    // True when this copy's default differs from origin's, including when it cleared the default
    // (null against a name).
    const bool chosenHere = !SameDefault(chosen, FileAt(origin.entries, origin.defaultPosition));
    mergedDefault = chosenHere ? PositionOf(merged, chosen) : -1;
    // A default chosen here whose entry the disk removed falls back to the disk's default. A
    // default cleared here stays -1, because a null chosen fails both tests.
    if (!chosenHere || (chosen && mergedDefault < 0)) {
        mergedDefault = PositionOf(merged, FileAt(disk.entries, disk.defaultPosition));
    }
    return merged;
}

// Writes each entry's stored Number with CR LF line ends. Only the entry at defaultPosition gets
// "1", and an out-of-range position leaves every entry at "0".
std::string CatalogLines(const DictionaryCatalog& catalog, int defaultPosition) {
    std::string text;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const DictionaryEntry& e = catalog[i];
        text += std::to_string(e.Number) + "|" + e.Name + "|" + e.FileName + "|" +
                (static_cast<int>(i) == defaultPosition ? "1" : "0") + "|\r\n";
    }
    return text;
}

// The name becomes a file name in the dictionary folder. Empty or blank names, ".", "..", path
// separators, control bytes, '|' and kPlaceholder are refused.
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

// Both functions convert the UTF-8 constants to code page 1251 on every call.
std::string DictionaryFolder() {
    return Cp(kDictionaryFolderUtf8);
}
std::string CatalogFile() {
    return Cp(kCatalogFileUtf8);
}

int ReadDictionaryCatalog(const std::filesystem::path& programDir, DictionaryCatalog& catalog,
                          std::string* problem, CatalogOrigin* origin) {
    // The catalogue is cleared first so that every early return leaves it empty.
    catalog.clear();
    const std::filesystem::path file = ResolveStoredPath(programDir, CatalogFile());
    // Until read, nothing of the file is this copy's: a later write keeps whatever is there.
    if (origin) *origin = CatalogOrigin{FileStamp{file}, {}, -1};
    std::optional<std::string> text;
    FileStamp stamp;
    try {
        text = ReadFileIfExists(file, stamp);
    } catch (const FileError& e) {
        // A read error means the same as a broken file for the start: no dictionaries. The file
        // itself is left where it is, since it may be readable again later.
        if (problem) *problem = e.what();
        return 0;
    }
    if (!text) return 0;

    DictionaryCatalog read;
    bool badNumber = false;
    std::string notRead;
    // Unread lines are listed with the line number ForEachLine gives and are converted to UTF-8
    // for the message.
    ForEachLine(*text, [&](int number, std::string_view line) {
        DictionaryEntry entry;
        switch (ParseCatalogLine(line, entry)) {
            case LineKind::Empty:
                break;
            case LineKind::Entry:
                // Numbers always equal positions, whatever a hand-edited file says.
                entry.Number = static_cast<std::int32_t>(read.size());
                read.push_back(std::move(entry));
                break;
            case LineKind::BadNumber:
                badNumber = true;
                break;
            case LineKind::NotAnEntry:
                notRead += "\n" + std::to_string(number) + ": " + Cp1251ToUtf8(line);
                break;
        }
    });
    // A bad number outweighs unread lines. The catalogue stays empty and origin keeps the empty
    // entries set above.
    if (badNumber) {
        const std::optional<std::filesystem::path> aside = SetAsideAsBad(file);
        if (problem) {
            *problem = "Файл каталога словарей «" + file.string() +
                       "» повреждён: номер словаря не является числом. " +
                       (aside ? "Файл сохранён как «" + aside->string() + "»."
                              : "Файл оставлен на месте.") +
                       " Программа работает без словарей.";
        }
        return 0;
    }
    if (!notRead.empty() && problem) {
        *problem = "В файле каталога словарей «" + file.string() +
                   "» не прочитаны строки (нужно «номер|имя|файл|флаг|»); они остаются в файле "
                   "как были:" +
                   notRead;
    }
    catalog = std::move(read);
    // The default is taken from the same text by EntriesOf, so its position refers to this
    // catalogue.
    if (origin) *origin = CatalogOrigin{stamp, catalog, EntriesOf(*text).defaultPosition};
    return static_cast<int>(catalog.size());
}

int WriteDictionaryCatalog(const std::filesystem::path& programDir, DictionaryCatalog& catalog,
                           int defaultPosition, CatalogOrigin& origin) {
    const std::filesystem::path file = ResolveStoredPath(programDir, CatalogFile());
    DictionaryCatalog written;
    int writtenDefault = -1;
    // The lambda builds the text to store from the file's current contents `now`, which is nullopt
    // when the file is absent, and the flag `changed`.
    const FileStamp stamp = ReplaceMerging(
        file, origin.stamp.value_or(FileStamp{file}),
        [&](const std::optional<std::string>& now, bool changed) {
            // Merging needs an origin stamp, so a catalogue never read replaces the file's entries
            // whole even when the file changed.
            if (changed && origin.stamp) {
                written =
                    MergeCatalog(origin, catalog, defaultPosition, EntriesOf(*now), writtenDefault);
            } else {
                written = catalog;
                // A default position naming no entry becomes -1.
                writtenDefault = FileAt(catalog, defaultPosition) ? defaultPosition : -1;
            }
            std::string text = CatalogLines(written, writtenDefault);
            // Lines the program could not read are the user's: they stay, after the entries.
            if (now) {
                for (const std::string& line : LinesNotEntries(*now)) text += line + "\r\n";
            }
            return text;
        });
    // The in-memory flags are made to match the written "1" and "0", including entries just added
    // with an empty flag.
    for (std::size_t i = 0; i < written.size(); ++i) {
        // One character assigned, not a literal: GCC 12 warns falsely (-Wrestrict) on the latter.
        written[i].DefaultFlag.assign(1, static_cast<int>(i) == writtenDefault ? '1' : '0');
    }
    catalog = written;
    // The catalogue and origin now hold the same entries and default, so CatalogChanged reports
    // false until the next edit.
    origin = CatalogOrigin{stamp, std::move(written), writtenDefault};
    return writtenDefault;
}

void WriteDictionaryCatalog(const std::filesystem::path& programDir,
                            const DictionaryCatalog& catalog, int defaultPosition) {
    // A copy is passed because the main overload rewrites the catalogue in place; the
    // default-built origin has no stamp, so nothing is merged.
    DictionaryCatalog copy = catalog;
    CatalogOrigin none;
    WriteDictionaryCatalog(programDir, copy, defaultPosition, none);
}

bool CatalogChanged(const DictionaryCatalog& catalog, int defaultPosition,
                    const CatalogOrigin& origin) {
    // Only Name and FileName are compared, position by position, so reordering counts as a change
    // while Number and DefaultFlag do not.
    if (!origin.stamp || catalog.size() != origin.entries.size()) return true;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (catalog[i].Name != origin.entries[i].Name ||
            catalog[i].FileName != origin.entries[i].FileName) {
            return true;
        }
    }
    return !SameDefault(FileAt(catalog, defaultPosition),
                        FileAt(origin.entries, origin.defaultPosition));
}

int RemoveCatalogEntry(DictionaryCatalog& catalog, int position) {
    if (position < 0 || position >= static_cast<int>(catalog.size())) {
        return static_cast<int>(catalog.size());
    }
    catalog.erase(catalog.begin() + position);
    // Entries before `position` keep their numbers, so renumbering starts there.
    for (std::size_t i = static_cast<std::size_t>(position); i < catalog.size(); ++i) {
        catalog[i].Number = static_cast<std::int32_t>(i);
    }
    return static_cast<int>(catalog.size());
}

namespace {

// The lines of a UTF-8 text as a word file in code page 1251 with CR LF.
std::string WordFileFromUtf8(std::string_view utf8, ConvertedWords& result) {
    // Each '\n'-separated piece becomes one CR LF line, so "а\n\nб" gives three lines, the middle
    // one empty. A trailing '\n' adds no empty line because the loop stops at the text's end.
    std::string out;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        try {
            out += Utf8ToCp1251(utf8.substr(start, end - start)) + "\r\n";
            ++result.words;
        } catch (const ConversionError&) {
            // A line that cannot be converted is dropped whole and only counted.
            ++result.leftOut;
        }
        start = end + 1;
    }
    result.converted = true;
    return out;
}

}  // namespace

AddDictionaryOutcome AddDictionary(const std::filesystem::path& programDir,
                                   DictionaryCatalog& catalog, const std::filesystem::path& source,
                                   std::string_view name, ConvertedWords* converted) {
    // The name is checked before anything touches the disk.
    if (!IsValidDictionaryName(name)) return AddDictionaryOutcome::InvalidName;
    DictionaryEntry entry;
    entry.Number = static_cast<std::int32_t>(catalog.size());
    entry.Name = Cut(name);
    // The file name is the folder plus the name plus ".txt", cut to 255 bytes. Two names whose cut
    // file names agree therefore count as AlreadyPresent.
    entry.FileName = Cut(DictionaryFolder() + std::string(name) + ".txt");
    for (const DictionaryEntry& e : catalog) {
        if (e.FileName == entry.FileName) return AddDictionaryOutcome::AlreadyPresent;
    }
    const std::filesystem::path folder = ResolveStoredPath(programDir, DictionaryFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) ThrowFileError("Не удалось создать папку словарей", folder, ec.value());
    const std::filesystem::path target = ResolveStoredPath(programDir, entry.FileName);
    // An existing word file of that name is reused unchanged and only the entry is added.
    if (!std::filesystem::exists(target, ec)) {
        const std::string bytes = ReadWholeFile(source);
        // Anything not detected as code page 1251 is decoded and converted. `converted` is filled
        // in only then, so after a plain copy it keeps what the caller put there.
        if (DetectDocumentEncoding(bytes) != DocumentEncoding::Cp1251) {
            ConvertedWords result;
            WriteFileAtomically(target, WordFileFromUtf8(DecodeDocument(bytes).utf8, result));
            if (converted) *converted = result;
        } else {
            CopyFileWithDate(source, bytes, target);
        }
    }
    // The entry is appended only after the file is in place, so a thrown FileError leaves the
    // catalogue unchanged. Its Number equals its position and its flag is empty.
    catalog.push_back(std::move(entry));
    return AddDictionaryOutcome::Added;
}

// For example, with active 3, removing 1 gives 2, removing 5 gives 3 and removing 3 gives -1.
std::int32_t ActiveAfterRemoval(std::int32_t active, std::int32_t removed) {
    if (active == removed) return -1;
    return removed < active ? active - 1 : active;
}

void CopyFileWithDate(const std::filesystem::path& source, const std::filesystem::path& target) {
    CopyFileWithDate(source, ReadWholeFile(source), target);
}

void CopyFileWithDate(const std::filesystem::path& source, std::string_view bytes,
                      const std::filesystem::path& target) {
    std::error_code ec;
    // The source's time is read before writing, so a source whose date cannot be read fails before
    // the target is created.
    const auto modified = std::filesystem::last_write_time(source, ec);
    if (ec) ThrowFileError("Не удалось прочитать дату файла", source, ec.value());
    WriteFileAtomically(target, bytes);
    // The time is applied after the write, since writing the target gives it a new modification
    // time.
    std::filesystem::last_write_time(target, modified, ec);
    if (ec) ThrowFileError("Не удалось установить дату файла", target, ec.value());
}

}  // namespace velaris
