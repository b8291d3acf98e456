/*
 * Reads and writes whole files with POSIX calls and checks file paths stored in catalogues. Reads
 * go through ReadFd, with an Fd that closes the descriptor. Writes go to a temporary file in the
 * same folder, which is then renamed over the target. Each failure is thrown as a FileError built
 * from errno.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/cp1251.h"
#include "core/errors.h"

namespace velaris {
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over, so the destructor does not close it a second time.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Reads straight into the buffer, sized by the file's length and grown if the file grows.
template <typename Buffer>
Buffer ReadFd(int fd, const std::filesystem::path& file) {
    struct stat st {};
    // When fstat fails, st stays zeroed, so reading starts at 64 KiB and the file is not refused
    // as a folder.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ThrowFileError("Не удалось прочитать файл", file, EISDIR);
    }
    Buffer data;
    // One byte more than the length lets the read that reaches the end return 0 without a
    // doubling. Files reporting size 0, such as pipes, start at 64 KiB.
    data.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16);
    std::size_t size = 0;
    for (;;) {
        if (size == data.size()) data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + size, data.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("Не удалось прочитать файл", file, errno);
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    data.resize(size);
    return data;
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a missing file is not an error here.
        if (errno == ENOENT) return std::nullopt;
        ThrowFileError("Не удалось открыть файл", file, errno);
    }
    return ReadFd<std::string>(fd.get(), file);
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowFileError("Не удалось открыть файл", file, errno);
    return ReadFd<std::string>(fd.get(), file);
}

HugePageVector<char> ReadLargeFile(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowFileError("Не удалось открыть файл", file, errno);
    // Reads like ReadWholeFile, but into a HugePageVector.
    return ReadFd<HugePageVector<char>>(fd.get(), file);
}

void WriteFileAtomically(const std::filesystem::path& given, std::string_view bytes) {
    const char* action = "Не удалось записать файл";
    // A link stays a link: the file it leads to is the one replaced.
    std::error_code linkError;  // a file that does not exist yet is no link
    std::filesystem::path file = given;
    // Replacing the link itself would turn it into a regular file. For a file that does not exist,
    // is_symlink is false and the path is used as given.
    if (std::filesystem::is_symlink(given, linkError)) {
        file = std::filesystem::weakly_canonical(given, linkError);
        if (linkError) ThrowFileError(action, given, linkError.value());
    }
    // The temporary file sits beside the target on the same file system, so the final rename
    // replaces the target in one step.
    std::string tmpl = file.string() + ".XXXXXX";
    Fd fd(::mkstemp(tmpl.data()));
    if (fd.get() < 0) ThrowFileError(action, file, errno);
    const std::string tmp = tmpl;
    // Closes and removes the temporary file before throwing, leaving the target untouched.
    auto fail = [&](int err) {
        ::close(fd.release());
        ::unlink(tmp.c_str());
        ThrowFileError(action, file, err);
    };
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(file.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The process's umask, read once: asking for it means setting it, which another thread
        // writing at the same moment must never see.
        static const mode_t kUmask = [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }();
        mode = 0666 & ~kUmask;
    }
    if (::fchmod(fd.get(), mode) != 0) fail(errno);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the rename makes it the target.
    if (::fsync(fd.get()) != 0) fail(errno);
    if (::close(fd.release()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ThrowFileError(action, file, err);
    }
    // Readers of the name see either the old bytes or the new ones, never a partly written file.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ThrowFileError(action, file, err);
    }
}

std::filesystem::path ResolveStoredPath(const std::filesystem::path& programDir,
                                        std::string_view stored) {
    // The stored name is code page 1251 text that may use either slash; "dict\\a.txt" becomes
    // programDir/"dict/a.txt". Absolute paths, root names, a drive such as "C:x", any ".." part
    // and an empty name are refused. The result is therefore programDir joined with a relative
    // path that has no "..".
    std::string name = Cp1251ToUtf8(stored);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    const std::filesystem::path relative(name);
    bool climbs =
        relative.is_absolute() || relative.has_root_name() || (name.size() >= 2 && name[1] == ':');
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (climbs || name.empty()) {
        ThrowFileError("Недопустимый путь к файлу", relative,
                       "файлы словарей хранятся только в папке программы");
    }
    return programDir / relative;
}

}  // namespace velaris
