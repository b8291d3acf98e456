#pragma once
// What a file was when this copy of the program read it, so that a save can tell whether another
// copy (or another program) changed it since, and merge instead of writing over its words.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velaris {

struct FileStamp {
    std::filesystem::path file;  // as it was named when read
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // status change: a restored modification time still shows here
    std::uint64_t hash = 0;      // of the bytes read

    // The same bytes: the sure test, which a file rewritten with what it held already passes.
    bool SameContent(const FileStamp& other) const {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
    // The same file as the file system describes it, without reading it: the quick test made
    // just before a rename.
    bool SameStatus(const FileStamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

std::uint64_t HashBytes(std::string_view bytes);
// The status part of a stamp (no hash); a missing file gives a stamp that does not exist.
FileStamp StatusOf(const std::filesystem::path& file, const struct stat& st);
FileStamp StatusOf(const std::filesystem::path& file);

// Makes the new text of a file from its text `now` (nullopt: there is no such file). `changed`
// says that `now` is not what this copy read: another writer's content, to merge with. A file
// removed since it was read is not changed in this sense: nobody's words are there to keep.
using ComposeText = std::function<std::string(const std::optional<std::string>& now, bool changed)>;

// Replaces `file` atomically with what `compose` makes, merging what others wrote since `read`:
//  - copies of this program saving into the same folder take turns (a lock on the folder), so
//    none of them slips its file in between another's read and rename;
//  - any other writer is caught by comparing the file's status with what was read for the merge
//    just before the rename; the merge is then made again, a few times at most.
// What remains is a writer that is no copy of this program and replaces the file in the
// microseconds between that last comparison and the rename: its change is lost.
// A file that cannot be read for the merge is not written (FileError); nor is one that keeps
// changing. Returns the stamp of what was written.
FileStamp ReplaceMerging(const std::filesystem::path& file, const FileStamp& read,
                         const ComposeText& compose);

}  // namespace velaris
