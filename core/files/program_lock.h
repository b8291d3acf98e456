#pragma once
// A copy of the program marks the program folder as in use for as long as it runs, and learns
// whether another copy uses it too: a lock on ".velaris2.lock" there, which the system lets go
// of when a copy ends in any way, so a copy that died leaves no stale mark.

#include <filesystem>

namespace velaris {

inline constexpr char kProgramLockFile[] = ".velaris2.lock";

class ProgramFolderLock {
  public:
    // Takes the folder's shared lock; a folder where the lock file cannot be made (read-only)
    // is taken as unshared: nothing is saved there anyway.
    explicit ProgramFolderLock(const std::filesystem::path& programDir);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Another copy held the folder when this one took it.
    bool OtherCopyRunning() const { return otherCopy_; }

  private:
    int fd_ = -1;
    bool otherCopy_ = false;
};

}  // namespace velaris
