#pragma once
// Faults of the disk, for tests: while armed, the program's calls on files in one folder fail as
// a folder that may not be written or a full disk would make them fail, or the process dies
// just before a temporary file is renamed over its target, as a killed program would. Linking
// this file in puts its own open, write, close and rename in front of the C library's; unarmed
// they only pass the calls on.

#include <filesystem>

namespace velaris::testing {

enum class DiskFault {
    None,
    FolderNotWritable,   // creating a file there fails with EACCES
    DiskFull,            // writing to a file there fails with ENOSPC
    KilledBeforeRename,  // the process ends (SIGKILL) when a file there is about to be replaced
};

void ArmDiskFault(DiskFault fault, const std::filesystem::path& folder);
void DisarmDiskFault();

// While alive, `fault` is armed for `folder`.
class DiskFaultScope {
  public:
    DiskFaultScope(DiskFault fault, const std::filesystem::path& folder) {
        ArmDiskFault(fault, folder);
    }
    ~DiskFaultScope() { DisarmDiskFault(); }
    DiskFaultScope(const DiskFaultScope&) = delete;
    DiskFaultScope& operator=(const DiskFaultScope&) = delete;
};

}  // namespace velaris::testing
