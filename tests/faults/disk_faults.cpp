/*
 * Puts its own open, write, fsync, close and rename ahead of the C library's, finds the real ones
 * with dlsym(RTLD_NEXT), and passes calls on unchanged while no fault is armed. ArmDiskFault
 * records one normalized folder, a callback and a count under a mutex, then sets the fault in an
 * atomic. Each hook reads that atomic first, so unarmed calls take no lock. open decides by path:
 * depending on the fault it refuses reads or creations in the folder, or remembers the descriptors
 * it creates there. write and fsync then act on those descriptors, close forgets them, and rename
 * checks its paths directly.
 */
#include "tests/faults/disk_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

// Guards folder, faultFds, change and changesLeft; armed is atomic so hooks can test it without
// this lock.
std::mutex guard;
std::atomic<velaris::testing::DiskFault> armed{velaris::testing::DiskFault::None};
std::string folder;            // lexically normal, without a trailing slash
// Filled only under DiskFull and ChangedBeforeRename, and only with descriptors that open created
// in the folder.
std::set<int> faultFds;        // files opened in the folder while the disk is "full"
std::function<void()> change;  // ChangedBeforeRename: the other writer
int changesLeft = 0;

template <typename F>
F Next(const char* name) {
    // Resolved once per hook into a function-local static; RTLD_NEXT skips these definitions and
    // finds the C library's.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether `path` names the folder itself (an unnamed temporary file is opened on its folder)
// or a file directly in it.
bool InFolder(const char* path) {
    if (!path) return false;
    // Example: with folder "/tmp/x", "/tmp/x/./a.txt" normalizes to "/tmp/x/a.txt", whose parent
    // matches; "/tmp/x/y/a" has parent "/tmp/x/y" and does not match.
    const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    std::string self = p.string();
    while (self.size() > 1 && self.back() == '/') self.pop_back();
    return self == folder || p.parent_path().string() == folder;
}

bool Creates(int flags) {
    // O_TMPFILE carries the O_DIRECTORY bit, so all its bits are required; otherwise a plain
    // directory open would count as a creation.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

}  // namespace

namespace velaris::testing {

void ArmDiskFault(DiskFault fault, const std::filesystem::path& in, std::function<void()> other,
                  int times) {
    const std::lock_guard lock(guard);
    // Normalized and stripped of trailing slashes the same way InFolder treats its path, so the
    // two strings compare directly.
    folder = std::filesystem::absolute(in).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    faultFds.clear();
    change = std::move(other);
    changesLeft = times;
    // Stored last, after the state the hooks read once they see a fault.
    armed = fault;
}

void DisarmDiskFault() {
    const std::lock_guard lock(guard);
    armed = DiskFault::None;
    faultFds.clear();
    change = nullptr;
    changesLeft = 0;
}

}  // namespace velaris::testing

using velaris::testing::DiskFault;

extern "C" int open(const char* path, int flags, ...) {
    // The mode argument exists only when the flags create a file, so it is read from the variadic
    // list only then.
    mode_t mode = 0;
    if (Creates(flags)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    const DiskFault fault = armed;
    // O_DIRECTORY opens are left alone, so the folder can still be listed while its files cannot
    // be read.
    if (fault == DiskFault::NotReadable && !Creates(flags) && !(flags & O_DIRECTORY) &&
        (flags & O_ACCMODE) == O_RDONLY) {
        const std::lock_guard lock(guard);
        if (InFolder(path)) {
            errno = EACCES;
            return -1;
        }
    }
    if (fault == DiskFault::None || !Creates(flags)) return next(path, flags, mode);
    const std::lock_guard lock(guard);
    if (!InFolder(path)) return next(path, flags, mode);
    if (fault == DiskFault::FolderNotWritable) {
        errno = EACCES;
        return -1;
    }
    const int fd = next(path, flags, mode);
    // Descriptors of files opened without creating them, such as the target read before a save,
    // are never recorded.
    if (fd >= 0 && (fault == DiskFault::DiskFull || fault == DiskFault::ChangedBeforeRename)) {
        faultFds.insert(fd);
    }
    return fd;
}

extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    if (armed == DiskFault::ChangedBeforeRename) {
        std::function<void()> other;
        {
            const std::lock_guard lock(guard);
            if (faultFds.count(fd) && changesLeft > 0) {
                --changesLeft;
                other = change;
            }
        }
        // open takes guard, and std::mutex is not recursive, so the callback runs after the lock
        // is released. With times 1 it runs on the first matching fsync only.
        if (other) other();  // unlocked: the other writer opens files too
    }
    return next(fd);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (armed == DiskFault::DiskFull) {
        const std::lock_guard lock(guard);
        if (faultFds.count(fd)) {
            errno = ENOSPC;
            return -1;
        }
    }
    return next(fd, data, size);
}

extern "C" int close(int fd) {
    static const auto next = Next<int (*)(int)>("close");
    if (armed != DiskFault::None) {
        const std::lock_guard lock(guard);
        // A descriptor number is reused after close; erasing it keeps a later unrelated file from
        // inheriting the fault.
        faultFds.erase(fd);
    }
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    // The temporary file is written and synced by now, so the old target stays whole and the
    // temporary file stays behind.
    if (armed == DiskFault::KilledBeforeRename && InFolder(to)) ::raise(SIGKILL);
    if (armed == DiskFault::FolderNotWritable && (InFolder(to) || InFolder(from))) {
        errno = EACCES;
        return -1;
    }
    return next(from, to);
}
