#include "core/files/file_stamp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "core/files/file_io.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

constexpr int kMergeAttempts = 5;
// A copy holds the folder's lock only while it merges and renames (a fraction of a second even
// for the largest dictionary); one that never lets go (stopped, or on a file system without
// locks) is not waited for beyond this, and the status comparison alone guards the file.
constexpr auto kLockPatience = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(5);

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A copy's turn to save into a folder: the folder's lock among copies of this program, for as
// long as one save lasts.
class SaveTurn {
  public:
    explicit SaveTurn(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return;
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    ~SaveTurn() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
    }
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

  private:
    int fd_;
};

}  // namespace

std::uint64_t HashBytes(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

FileStamp StatusOf(const std::filesystem::path& file, const struct stat& st) {
    FileStamp stamp;
    stamp.file = file;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    return stamp;
}

FileStamp StatusOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return FileStamp{file};
    return StatusOf(file, st);
}

FileStamp ReplaceMerging(const std::filesystem::path& file, const FileStamp& read,
                         const ComposeText& compose) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const SaveTurn turn(folder);
    for (int attempt = 0; attempt < kMergeAttempts; ++attempt) {
        FileStamp now;
        const std::optional<std::string> text = ReadFileIfExists(file, now);
        const bool changed = text && !now.SameContent(read);
        if (std::optional<FileStamp> written =
                WriteFileAtomicallyIf(file, compose(text, changed), now)) {
            return *written;
        }
    }
    ThrowFileError("Не удалось записать файл", file,
                   "его всё время меняет другая программа, изменения не сохранены");
}

}  // namespace velaris
