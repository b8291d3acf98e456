#pragma once
// The dictionary catalogue "словари\config.ini": Number|Name|FileName|flag| per line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_stamp.h"

namespace velaris {

inline constexpr std::size_t kCatalogTextCapacity = 255;

// Stored relative to the program folder, code page 1251 (in UTF-8 here, converted where used).
inline constexpr char kDictionaryFolderUtf8[] = "словари\\";
inline constexpr char kCatalogFileUtf8[] = "словари\\config.ini";
std::string DictionaryFolder();  // "словари\" in code page 1251
std::string CatalogFile();       // "словари\config.ini" in code page 1251

struct DictionaryEntry {
    std::int32_t Number = 0;  // equals the entry's position
    std::string Name;         // at most 255 bytes, code page 1251
    std::string FileName;     // at most 255 bytes, relative to the program folder
    std::string DefaultFlag;  // "1" default, "0" not, empty for an entry just added

    bool operator==(const DictionaryEntry&) const = default;
};

using DictionaryCatalog = std::vector<DictionaryEntry>;

// The catalogue as this copy last read or wrote it, so that a write can keep what another copy
// of the program wrote since.
struct CatalogOrigin {
    std::optional<FileStamp> stamp;  // nullopt: never read, so a write replaces the file whole
    DictionaryCatalog entries;
    int defaultPosition = -1;  // the entry flagged "1" (the first one), -1 none
};

// Fills `catalog` and returns the number of entries. A missing file gives 0. A file with a line
// whose number is no number is set aside as "config.ini.bad" (or ".bad.1", ".bad.2", … when an
// earlier copy is there), the catalogue is empty and the result 0; `problem`, when given, then
// receives a message for the user. Empty lines are skipped; other lines that are not
// "Number|Name|FileName|flag|" are left out of the catalogue and listed in `problem`. `origin`,
// when given, receives what was read (nothing, when the file could not be read).
int ReadDictionaryCatalog(const std::filesystem::path& programDir, DictionaryCatalog& catalog,
                          std::string* problem = nullptr, CatalogOrigin* origin = nullptr);

// Writes `catalog` with the entry at `defaultPosition` flagged "1" (none when it names no entry),
// then the lines of the file being replaced that are not entries, as they were. When another
// copy changed the file since `origin`, the entries it added or removed stay as it left them and
// this copy's own additions, removals and choice of default (each measured against `origin`) are
// made on top; entries are known by their file names. `catalog` and `origin` then hold what was
// written, and the result is the default's position in it (-1: none). A file that cannot be read
// for this is not written (FileError).
int WriteDictionaryCatalog(const std::filesystem::path& programDir, DictionaryCatalog& catalog,
                           int defaultPosition, CatalogOrigin& origin);
// The same for a catalogue that was not read from the file: it replaces the file's entries whole.
void WriteDictionaryCatalog(const std::filesystem::path& programDir,
                            const DictionaryCatalog& catalog, int defaultPosition);

// Whether this copy changed anything a write would store: an entry added or removed, or another
// default than `origin` holds. A catalogue never read counts as changed.
bool CatalogChanged(const DictionaryCatalog& catalog, int defaultPosition,
                    const CatalogOrigin& origin);

// Removes the entry at `position` and renumbers the rest; returns the new count. A position
// that names no entry changes nothing.
int RemoveCatalogEntry(DictionaryCatalog& catalog, int position);

enum class AddDictionaryOutcome { Added, AlreadyPresent, InvalidName };

// What became of the source's words when it was a UTF-8 file and was converted.
struct ConvertedWords {
    bool converted = false;   // false: copied byte for byte
    std::size_t words = 0;    // lines written
    std::size_t leftOut = 0;  // lines with a character code page 1251 cannot hold
};

// Appends an entry for `name` whose word file is a copy of `source` in the dictionary folder
// (an existing file of that name is kept). A source that is clearly UTF-8 (a byte-order mark,
// or valid UTF-8 with non-ASCII letters, the usual kind on Linux) is converted to code page
// 1251 with CR LF, leaving out the lines 1251 cannot hold; `converted`, when given, says so.
// Any other file is copied byte for byte with its date. A failed copy throws FileError and
// adds nothing.
AddDictionaryOutcome AddDictionary(const std::filesystem::path& programDir,
                                   DictionaryCatalog& catalog, const std::filesystem::path& source,
                                   std::string_view name, ConvertedWords* converted = nullptr);

// The active dictionary's number after the entry at `removed` went: the same dictionary keeps
// being named, −1 when it was the one removed.
std::int32_t ActiveAfterRemoval(std::int32_t active, std::int32_t removed);

// Copies byte for byte (atomically) and gives the copy the source's modification time.
void CopyFileWithDate(const std::filesystem::path& source, const std::filesystem::path& target);
// The same with the source's bytes already read (AddDictionary reads them to tell the encoding).
void CopyFileWithDate(const std::filesystem::path& source, std::string_view bytes,
                      const std::filesystem::path& target);

}  // namespace velaris
