#include "core/files/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velaris {

// Every copy holds the lock shared. A copy alone can turn its hold exclusive for a moment; with
// another copy holding it, it cannot. Turning a hold over may drop it (the system does not
// promise to keep it), so the shared hold is taken again after the try either way.
ProgramFolderLock::ProgramFolderLock(const std::filesystem::path& programDir) {
    const std::filesystem::path file = programDir / kProgramLockFile;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_SH) != 0) return;
    int taken;
    while ((taken = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    otherCopy_ = taken != 0 && errno == EWOULDBLOCK;
    while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
    }
}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velaris
