// Each file the program writes, under each fault of the disk: the old file stays whole, no
// temporary file is left behind (a killed save's is cleared by the next start), and the error
// names the file and the reason in Russian.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/cp1251.h"
#include "core/dictionary_catalog.h"
#include "core/document_file.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/settings.h"
#include "core/word_file.h"
#include "tests/core/temp_dir.h"
#include "tests/faults/disk_faults.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;
using testing::DiskFault;
using testing::DiskFaultScope;
using testing::TempDir;

struct Writer {
    const char* name;
    const char* relative;  // the file, in the program folder, UTF-8
    std::function<void(const fs::path& programDir)> write;
};

const Writer kWriters[] = {
    {"Settings", "configP.ini", [](const fs::path& dir) { WriteSettings(dir, DefaultSettings()); }},
    {"Catalogue", "словари/config.ini",
     [](const fs::path& dir) {
         WriteDictionaryCatalog(dir, {{0, Cp("Общий"), Cp("словари\\Общий.txt"), "1"}}, 0);
     }},
    {"WordFile", "словари/Общий.txt",
     [](const fs::path& dir) {
         DictionaryWords words;
         words.AssignText(Cp("новое\r\nслово\r\n"));
         SaveWordFile(dir, words, Cp("словари\\Общий.txt"));
     }},
    {"Document", "тексты/документ.txt",
     [](const fs::path& dir) {
         DocumentEncoding encoding = DocumentEncoding::Cp1251;
         WriteDocument(dir / "тексты" / "документ.txt", "Новый текст.\n", encoding);
     }},
};

enum class Fault { FolderNotWritable, DiskFull, ReadOnlyFile, KilledBeforeRename };

struct FaultCase {
    const char* name;
    Fault fault;
    const char* reason;  // in the message; none for a killed program
};

const FaultCase kFaults[] = {
    {"FolderNotWritable", Fault::FolderNotWritable, "нет прав доступа"},
    {"DiskFull", Fault::DiskFull, "на диске нет места"},
    {"ReadOnlyFile", Fault::ReadOnlyFile, "файл доступен только для чтения"},
    {"KilledBeforeRename", Fault::KilledBeforeRename, nullptr},
};

bool TemporaryFilesIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".velaris2-", 0) == 0) return true;
    }
    return false;
}

class FaultTable : public ::testing::TestWithParam<std::tuple<Writer, FaultCase>> {};

TEST_P(FaultTable, OldFileStaysWholeAndTheReasonIsSaid) {
    const auto& [writer, fault] = GetParam();
    TempDir dir;
    const std::string old = "старое содержимое\r\n";
    dir.Write(writer.relative, old);
    const fs::path file = dir.path() / writer.relative;
    const fs::path folder = file.parent_path();

    if (fault.fault == Fault::KilledBeforeRename) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing::ArmDiskFault(DiskFault::KilledBeforeRename, folder);
            try {
                writer.write(dir.path());
            } catch (...) {
            }
            ::_exit(0);  // not killed: the fault never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(dir.Read(writer.relative), old);
        EXPECT_TRUE(TemporaryFilesIn(folder));  // named just before the rename
        RemoveLeftoverTemporaryFiles(folder);   // what the next start does
    } else {
        if (fault.fault == Fault::ReadOnlyFile) fs::permissions(file, fs::perms::owner_read);
        const DiskFault disk = fault.fault == Fault::FolderNotWritable
                                   ? DiskFault::FolderNotWritable
                               : fault.fault == Fault::DiskFull ? DiskFault::DiskFull
                                                                : DiskFault::None;
        std::string message;
        {
            const DiskFaultScope scope(disk, folder);
            try {
                writer.write(dir.path());
            } catch (const FileError& e) {
                message = e.what();
            }
        }
        EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(fault.reason), std::string::npos) << message;
        EXPECT_EQ(dir.Read(writer.relative), old);
    }
    EXPECT_FALSE(TemporaryFilesIn(folder));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, FaultTable,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace velaris
