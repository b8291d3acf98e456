#include "core/files/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <random>
#include <stdexcept>
#include <system_error>

#include "core/text/cp1251.h"
#include "core/text/errors.h"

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
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

constexpr const char* kCannotOpen = "Не удалось открыть файл";
constexpr const char* kNotRegular = "это не обычный файл";

// Opens without ever blocking: a named pipe or a device in place of a file is refused at once
// instead of stopping the program in open() or read(). ENOENT is left to the caller.
int OpenRegularForReading(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fd;
    Fd guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowFileError(kCannotOpen, file, errno);
    if (S_ISDIR(st.st_mode)) ThrowFileError(kCannotOpen, file, EISDIR);
    if (!S_ISREG(st.st_mode)) ThrowFileError(kCannotOpen, file, kNotRegular);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return guard.release();
}

// Reads straight into the buffer, sized by the file's length and grown if the file grows.
template <typename Buffer>
Buffer ReadFd(int fd, const std::filesystem::path& file) {
    struct stat st {};
    ::fstat(fd, &st);
    Buffer data;
    try {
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
    } catch (const std::bad_alloc&) {
        ThrowFileError("Не удалось прочитать файл", file, ENOMEM);
    } catch (const std::length_error&) {
        ThrowFileError("Не удалось прочитать файл", file, EFBIG);
    }
    return data;
}

template <typename Buffer>
Buffer ReadRegularFile(const std::filesystem::path& file) {
    Fd fd(OpenRegularForReading(file));
    if (fd.get() < 0) ThrowFileError(kCannotOpen, file, errno);
    return ReadFd<Buffer>(fd.get(), file);
}

template <typename Buffer>
Buffer ReadStamped(int fd, const std::filesystem::path& file, FileStamp& stamp) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowFileError(kCannotOpen, file, errno);
    Buffer data = ReadFd<Buffer>(fd, file);
    stamp = StatusOf(file, st);
    stamp.hash = HashBytes(std::string_view(data.data(), data.size()));
    return data;
}

// Our own temporary files: short, so that a file whose name is already as long as the file
// system allows can still be replaced, and recognisable, so that one left by a killed save can
// be found and removed.
constexpr std::string_view kTempPrefix = ".velaris2-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomLength = 8;

std::string RandomTempName() {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        static_cast<std::uint64_t>(::getpid()) << 32};
    std::string name(kTempPrefix);
    for (std::size_t i = 0; i < kTempRandomLength; ++i)
        name += kChars[random() % (sizeof kChars - 1)];
    return name + std::string(kTempSuffix);
}

bool IsOurTempName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandomLength + kTempSuffix.size()) return false;
    return name.substr(0, kTempPrefix.size()) == kTempPrefix &&
           name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

// Whether the existing file may be written by this process, judged by its permission bits for
// everyone alike: root too is refused a file marked read-only, as a user would expect.
bool MayWrite(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return st.st_mode & S_IWUSR;
    if (st.st_gid == ::getegid()) return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

// The process's umask, read once: asking for it means setting it, which another thread writing
// at the same moment must never see.
mode_t Umask() {
    static const mode_t kUmask = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return kUmask;
}

// A temporary file in `folder` that holds the new contents. Where the file system allows it,
// the file has no name until it is complete (a save killed before then leaves nothing behind);
// otherwise it is created under one of our temporary names. Either way it is locked for as long
// as it exists under such a name, so that clearing away leftovers never takes a live one.
struct TempFile {
    Fd fd{-1};
    std::string path;  // empty while unnamed
};

TempFile CreateTemp(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const char* action = "Не удалось записать файл";
    TempFile temp;
    temp.fd = Fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (temp.fd.get() >= 0) return temp;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        ThrowFileError(action, file, errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (folder / RandomTempName()).string();
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) ThrowFileError(action, file, errno);
        temp.fd = Fd(fd);
        temp.path = path;
        ::flock(fd, LOCK_EX);
        return temp;
    }
    ThrowFileError(action, file, EEXIST);
}

// Gives an unnamed temporary file one of our names beside the target.
void NameTemp(TempFile& temp, const std::filesystem::path& folder) {
    if (!temp.path.empty()) return;
    ::flock(temp.fd.get(), LOCK_EX);
    const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (folder / RandomTempName()).string();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp.path = path;
            return;
        }
        if (errno != EEXIST) break;
    }
    throw std::system_error(errno, std::generic_category());
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file) {
    Fd fd(OpenRegularForReading(file));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        ThrowFileError(kCannotOpen, file, errno);
    }
    return ReadFd<std::string>(fd.get(), file);
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file, FileStamp& stamp) {
    Fd fd(OpenRegularForReading(file));
    if (fd.get() < 0) {
        if (errno != ENOENT) ThrowFileError(kCannotOpen, file, errno);
        stamp = FileStamp{file};
        return std::nullopt;
    }
    return ReadStamped<std::string>(fd.get(), file, stamp);
}

HugePageVector<char> ReadLargeFile(const std::filesystem::path& file, FileStamp& stamp) {
    Fd fd(OpenRegularForReading(file));
    if (fd.get() < 0) ThrowFileError(kCannotOpen, file, errno);
    return ReadStamped<HugePageVector<char>>(fd.get(), file, stamp);
}

FileReader::FileReader(const std::filesystem::path& file) : file_(file) {
    Fd fd(OpenRegularForReading(file));
    if (fd.get() < 0) ThrowFileError(kCannotOpen, file, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowFileError(kCannotOpen, file, errno);
    size_ = static_cast<std::uintmax_t>(st.st_size);
    fd_ = fd.release();
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileReader::ReadSome(std::string& out, std::size_t most) {
    const std::size_t before = out.size();
    try {
        out.resize(before + most);
    } catch (const std::bad_alloc&) {
        ThrowFileError("Не удалось прочитать файл", file_, ENOMEM);
    }
    ssize_t n = 0;
    do {
        n = ::read(fd_, out.data() + before, most);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int err = errno;
        out.resize(before);
        ThrowFileError("Не удалось прочитать файл", file_, err);
    }
    out.resize(before + static_cast<std::size_t>(n));
    done_ += static_cast<std::uintmax_t>(n);
    return n > 0;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    return ReadRegularFile<std::string>(file);
}

HugePageVector<char> ReadLargeFile(const std::filesystem::path& file) {
    return ReadRegularFile<HugePageVector<char>>(file);
}

namespace {

// The one atomic write; with `expected`, the rename waits on the file still being as described.
std::optional<FileStamp> WriteAtomically(const std::filesystem::path& given, std::string_view bytes,
                                         const FileStamp* expected) {
    const char* action = "Не удалось записать файл";
    // A link stays a link: the file it leads to is the one replaced.
    std::error_code linkError;  // a file that does not exist yet is no link
    std::filesystem::path file = given;
    if (std::filesystem::is_symlink(given, linkError)) {
        file = std::filesystem::weakly_canonical(given, linkError);
        if (linkError) ThrowFileError(action, given, linkError.value());
    }
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    // A file that may not be written, or that is no plain file, is never replaced.
    struct stat old {};
    mode_t mode = 0666 & ~Umask();
    if (::stat(file.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) ThrowFileError(action, file, EISDIR);
        if (!S_ISREG(old.st_mode)) ThrowFileError(action, file, kNotRegular);
        if (!MayWrite(old)) ThrowFileError(action, file, "файл доступен только для чтения");
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        ThrowFileError(action, file, errno);
    }
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");

    TempFile temp = CreateTemp(folder, file);
    auto fail = [&](int err) {
        if (!temp.path.empty()) ::unlink(temp.path.c_str());
        ThrowFileError(action, file, err);
    };
    if (::fchmod(temp.fd.get(), mode) != 0) fail(errno);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(temp.fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(temp.fd.get()) != 0) fail(errno);
    try {
        NameTemp(temp, folder);
    } catch (const std::system_error& e) {
        fail(e.code().value());
    }
    // As late as can be: only the rename itself comes after this look at the file.
    if (expected && !StatusOf(file).SameStatus(*expected)) {
        if (!temp.path.empty()) ::unlink(temp.path.c_str());
        return std::nullopt;
    }
    // Renamed while still open and locked: until then a clean-up never mistakes it for a leftover.
    if (::rename(temp.path.c_str(), file.c_str()) != 0) fail(errno);
    if (Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.get() >= 0) {
        ::fsync(dir.get());  // the new name itself survives a power cut
    }
    struct stat st {};
    if (::fstat(temp.fd.get(), &st) != 0) ThrowFileError(action, file, errno);
    FileStamp written = StatusOf(given, st);
    written.hash = HashBytes(bytes);
    return written;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    WriteAtomically(file, bytes, nullptr);
}

std::optional<FileStamp> WriteFileAtomicallyIf(const std::filesystem::path& file,
                                               std::string_view bytes, const FileStamp& expected) {
    return WriteAtomically(file, bytes, &expected);
}

std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsOurTempName(entry.path().filename().string())) continue;
        Fd fd(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::filesystem::path ResolveStoredPath(const std::filesystem::path& programDir,
                                        std::string_view stored) {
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

std::filesystem::path ResolveWordFilePath(const std::filesystem::path& programDir,
                                          std::string_view stored) {
    const std::filesystem::path file = ResolveStoredPath(programDir, stored);
    const std::filesystem::path relative = file.lexically_relative(programDir).lexically_normal();
    auto part = relative.begin();
    const bool inside = part != relative.end() && *part == "словари" &&
                        std::distance(relative.begin(), relative.end()) >= 2 &&
                        relative != std::filesystem::path("словари/config.ini");
    if (!inside) {
        ThrowFileError("Недопустимый путь к файлу", relative,
                       "файлы словарей хранятся только в папке «словари»");
    }
    return file;
}

std::optional<std::filesystem::path> SetAsideAsBad(const std::filesystem::path& file) {
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        // link() never replaces a file.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            return aside;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace velaris
