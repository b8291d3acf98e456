#pragma once
// Faults of the disk, for tests: while armed, the program's calls on files in one folder fail as
// a folder that may not be written or a full disk would make them fail, or the process dies
// just before a temporary file is renamed over its target, as a killed program would; or another
// writer changes a file there while a save is between its read and its rename, or the files there
// cannot be read. Linking this file in puts its own open, write, fsync, close and rename in front
// of the C library's; unarmed they only pass the calls on.

#include <filesystem>
#include <functional>

namespace velaris::testing {

enum class DiskFault {
    None,
    FolderNotWritable,   // creating a file there fails with EACCES
    DiskFull,            // writing to a file there fails with ENOSPC
    KilledBeforeRename,  // the process ends (SIGKILL) when a file there is about to be replaced
    // `change` runs when a new file there has been written and synced, before it is renamed over
    // its target: another writer slipping in between a save's read and its rename.
    ChangedBeforeRename,
    NotReadable,  // opening a file there for reading fails with EACCES
};

// `change` and `times` (how often it runs at most) serve ChangedBeforeRename.
void ArmDiskFault(DiskFault fault, const std::filesystem::path& folder,
                  std::function<void()> change = {}, int times = 0);
void DisarmDiskFault();

// While alive, `fault` is armed for `folder`.
class DiskFaultScope {
  public:
    DiskFaultScope(DiskFault fault, const std::filesystem::path& folder,
                   std::function<void()> change = {}, int times = 0) {
        ArmDiskFault(fault, folder, std::move(change), times);
    }
    ~DiskFaultScope() { DisarmDiskFault(); }
    DiskFaultScope(const DiskFaultScope&) = delete;
    DiskFaultScope& operator=(const DiskFaultScope&) = delete;
};

}  // namespace velaris::testing
