#pragma once
// Whole-file reads and atomic writes: a write goes to a temporary file in the same folder and
// is renamed over the old one, so a failed write leaves the old file whole. Only regular files
// are read or replaced: a named pipe or a device in a file's place is refused at once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_stamp.h"
#include "core/files/huge_pages.h"

namespace velaris {

// The whole file; throws FileError when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& file);
// The same into a buffer for large files (a dictionary of a million words).
HugePageVector<char> ReadLargeFile(const std::filesystem::path& file);

// A file read piece by piece, for files too large to hold whole or read beside a progress bar.
// Opening it reads nothing: its size can refuse it first. Throws FileError as ReadWholeFile.
class FileReader {
  public:
    explicit FileReader(const std::filesystem::path& file);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    const std::filesystem::path& Path() const { return file_; }
    // The file's size when it was opened.
    std::uintmax_t Size() const { return size_; }
    // Bytes read so far.
    std::uintmax_t Done() const { return done_; }
    // Appends up to `most` bytes to `out`; false at the end of the file.
    bool ReadSome(std::string& out, std::size_t most);

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::uintmax_t done_ = 0;
};

// The whole file, or nullopt when it does not exist; other failures throw FileError.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file);

// The same, also telling what the file was when read (a missing file: a stamp that does not
// exist). The status is taken before the bytes, so a write during the read shows later.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file, FileStamp& stamp);
HugePageVector<char> ReadLargeFile(const std::filesystem::path& file, FileStamp& stamp);

// Throws FileError; the old file (if any) is then untouched. A file that its permission bits
// mark read-only for this user is refused, root included.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The same, but the rename happens only while `file` is still as `expected` describes it (its
// status, compared just before the rename): nullopt when it is not, and nothing is written.
// Otherwise the stamp of what was written.
std::optional<FileStamp> WriteFileAtomicallyIf(const std::filesystem::path& file,
                                               std::string_view bytes, const FileStamp& expected);

// Moves a file that cannot be read aside under the first free name of "<file>.bad",
// "<file>.bad.1", …, never over an earlier one (two copies setting aside at once take two
// names); the name taken, or nullopt when it could not be moved.
std::optional<std::filesystem::path> SetAsideAsBad(const std::filesystem::path& file);

// Removes the temporary files that saves into `folder` left behind when the program was killed
// in the middle of one; never another program's files, nor those of a save still running.
// Returns how many were removed.
std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// A stored path (code page 1251, "\" separators, relative to the program folder) as a file
// system path inside `programDir`. Absolute paths and paths climbing out with ".." throw FileError.
std::filesystem::path ResolveStoredPath(const std::filesystem::path& programDir,
                                        std::string_view stored);

// A word file's stored path, resolved as above, that must also lie inside the folder "словари"
// and be no catalogue: a hand-edited entry naming the settings file must never have a word list
// written over it. Links inside the folder are followed as anywhere.
std::filesystem::path ResolveWordFilePath(const std::filesystem::path& programDir,
                                          std::string_view stored);

}  // namespace velaris
