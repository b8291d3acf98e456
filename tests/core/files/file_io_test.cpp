// Reading and atomic writing against what a disk can hold in a file's place: pipes, devices,
// read-only files, names as long as the file system allows, huge files and saves killed midway.
#include "core/files/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <functional>
#include <thread>

#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

using velaris::FileError;
using velaris::testing::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Each reader refuses what is no regular file at once, naming it, instead of blocking in open().
TEST(FileIo, ReadersRefuseWhatIsNoRegularFile) {
    TempDir dir;
    const fs::path fifo = dir.path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.txt");
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {fifo, "это не обычный файл"},
        {"/dev/zero", "это не обычный файл"},
        {dir.path() / "folder.txt", "это папка"},
    };
    const std::vector<std::function<void(const fs::path&)>> readers = {
        [](const fs::path& p) { velaris::ReadWholeFile(p); },
        [](const fs::path& p) { velaris::ReadLargeFile(p); },
        [](const fs::path& p) { velaris::ReadFileIfExists(p); },
    };
    for (const auto& [path, reason] : cases) {
        for (const auto& read : readers) {
            const std::string message = MessageOf([&] { read(path); });
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
}

// A file too large for memory is a FileError naming it, in Russian, not std::bad_alloc. (The
// large-file reader stands for both readers: the sanitizers' operator new stops the program
// instead of throwing, so the plain string's path cannot be shown under them.)
TEST(FileIo, FileTooLargeForMemoryNamesTheFile) {
    TempDir dir;
    const fs::path huge = dir.path() / "огромный.txt";
    std::ofstream(huge).put('x');
    std::error_code ec;
    fs::resize_file(huge, std::uintmax_t{8} << 40, ec);  // sparse: takes no disk
    if (ec) GTEST_SKIP() << "the file system holds no 8 TB file";
    const std::string message = MessageOf([&] { velaris::ReadLargeFile(huge); });
    EXPECT_NE(message.find("огромный.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("не хватает памяти"), std::string::npos) << message;
}

// What must never be replaced: the old file stays as it was and nothing is left beside it.
TEST(FileIo, WriteRefusesFilesThatMayNotBeReplaced) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"read-only",
         [](const fs::path& p) {
             fs::permissions(
                 p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "только для чтения"},
        {"someone else's",
         [](const fs::path& p) {
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(p.c_str(), 54321, 54321), 0);
             }
             fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
         },
         "только для чтения"},
        {"pipe",
         [](const fs::path& p) {
             fs::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         },
         "это не обычный файл"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "someone else's" && ::geteuid() != 0) {
            continue;
        }
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path() / "документ.txt";
        dir.Write("документ.txt", "старый текст");
        c.prepare(file);
        const std::string message =
            MessageOf([&] { velaris::WriteFileAtomically(file, "новый текст"); });
        EXPECT_NE(message.find("документ.txt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(dir.Read("документ.txt"), "старый текст");
        }
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"документ.txt"});
    }
}

// A name of 255 bytes, the most the file system allows, can be written and written again.
TEST(FileIo, LongestNameCanBeSaved) {
    TempDir dir;
    std::string name;
    while (name.size() + 2 + 4 <= 255) name += "я";
    name += ".txt";
    ASSERT_LE(name.size(), 255u);
    velaris::WriteFileAtomically(dir.path() / name, "один");
    velaris::WriteFileAtomically(dir.path() / name, "два");
    EXPECT_EQ(dir.Read(name), "два");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{name});
}

// A save killed at any moment leaves the old or the new file whole, and whatever temporary file
// it left is ours and goes on the clean-up that the next start runs; other files stay.
TEST(FileIo, KilledSavesLeaveNothingTheCleanUpMisses) {
    TempDir dir;
    const fs::path file = dir.path() / "слова.txt";
    const std::string oldText(1 << 20, 'a'), newText(1 << 20, 'b');
    dir.Write("слова.txt", oldText);
    dir.Write(".velaris2-чужой.tmp", "not ours");
    dir.Write("notes.velaris2.tmp", "not ours");
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                velaris::WriteFileAtomically(file, newText);
                velaris::WriteFileAtomically(file, oldText);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + kill * 3));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        velaris::RemoveLeftoverTemporaryFiles(dir.path());
        const std::string text = dir.Read("слова.txt");
        EXPECT_TRUE(text == oldText || text == newText) << "kill " << kill;
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{".velaris2-чужой.tmp",
                                                               "notes.velaris2.tmp", "слова.txt"}));
    }
}

// The clean-up takes only unlocked files of our naming: a save still running keeps its file.
TEST(FileIo, CleanUpSparesASaveInProgress) {
    TempDir dir;
    dir.Write(".velaris2-abcdEFGH.tmp", "left by a killed save");
    dir.Write(".velaris2-live1234.tmp", "being written");
    const int live = ::open((dir.path() / ".velaris2-live1234.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    EXPECT_EQ(velaris::RemoveLeftoverTemporaryFiles(dir.path()), 1u);
    ::close(live);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{".velaris2-live1234.tmp"});
}
