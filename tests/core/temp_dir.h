/*
 * Test helpers for the file system and process limits. TempDir creates a unique folder under the
 * system temp directory with mkdtemp and removes it with all its contents when destroyed; Write,
 * Read and Exists take paths relative to that folder. FileSizeLimit lowers the process's soft
 * file-size limit for its lifetime and ignores SIGXFSZ, then restores both the old limit and the
 * old handler.
 */
#pragma once
// A fresh folder per test, removed afterwards; stands in for the program folder.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velaris::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velaris-XXXXXX").string();
        // mkdtemp fills in the six X characters in place, which is why the pattern is a mutable
        // string.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions are added back to the folder itself first, so one that a test made
        // read-only can still be emptied; errors are ignored so the destructor does not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::filesystem::path& relative, const std::string& bytes) const {
        // Missing parent folders are created first, so nested relative paths can be written.
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        // A file that cannot be opened yields an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::filesystem::path& relative) const {
        return std::filesystem::exists(path_ / relative);
    }

  private:
    std::filesystem::path path_;
};

// Makes writes beyond `bytes` fail (EFBIG), even for root: a stand-in for a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignoring SIGXFSZ keeps the process alive when a write passes the limit, so the write
        // fails instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit changes and the hard limit stays, so the destructor can restore the
        // old value.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace velaris::testing
