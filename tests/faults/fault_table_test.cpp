// Each file the program writes, under each fault of the disk: the old file stays whole, no
// temporary file is left behind (a killed save's is cleared by the next start), and the error
// names the file and the reason in Russian. The files that two copies of the program share are
// merged on saving; their saves also meet another writer between their read and their rename,
// and a file they cannot read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>

#include "core/dictionary/dictionary_catalog.h"
#include "core/dictionary/dictionary_learning.h"
#include "core/dictionary/learned_file.h"
#include "core/dictionary/word_file.h"
#include "core/files/document_file.h"
#include "core/files/file_io.h"
#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/shared_state.h"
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
    {"LearnedFile", "словари/Общий.txt.learned",
     [](const fs::path& dir) {
         const fs::path words = dir / "словари" / "Общий.txt";
         LearnedFileState state;
         ReadFileIfExists(LearnedFilePath(words), state.seen);  // as read at the start
         WordRanking ranking;
         ranking.Learn(Cp("слово"));
         SaveLearnedFile(words, ranking, state);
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

void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}
void PrintTo(const FaultCase& f, std::ostream* os) {
    *os << f.name;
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

// A file that two copies share: this copy reads it and makes a change of its own; `save` then
// writes it. The other writer's `n`-th version, and the file once merged with the first.
struct MergingWriter {
    const char* name;
    const char* relative;
    std::string read;
    std::function<std::function<void()>(const fs::path& programDir)> change;
    std::function<std::string(int n)> other;
    std::string mergedWithFirst;
};

const MergingWriter kMergingWriters[] = {
    {"WordFile", "словари/Общий.txt", Cp("кот\r\n"),
     [](const fs::path& dir) -> std::function<void()> {
         auto words = std::make_shared<DictionaryWords>();
         LoadWordFile(dir, Cp("словари\\Общий.txt"), *words);
         words->SetMode(WordListMode::Sorted);
         words->Add(Cp("сом"));
         return [dir, words] { SaveWordFile(dir, *words, Cp("словари\\Общий.txt")); };
     },
     [](int n) { return Cp("кот\r\nпёс") + std::to_string(n) + "\r\n"; },
     Cp("кот\r\nпёс1\r\nсом\r\n")},
    {"Catalogue", "словари/config.ini", "0|a|a.txt|1|\r\n",
     [](const fs::path& dir) -> std::function<void()> {
         auto state = std::make_shared<SharedState>();
         state->ProgramDir = dir;
         ReadDictionaryCatalog(dir, state->DictionaryCatalog, nullptr, &state->CatalogAsRead);
         state->DictionaryCatalog.push_back({1, "b", "b.txt", ""});
         return [state] { SaveDictionariesOnClose(*state); };
     },
     [](int n) { return "0|a|a.txt|1|\r\n1|o" + std::to_string(n) + "|o.txt|0|\r\n"; },
     "0|a|a.txt|1|\r\n1|o1|o.txt|0|\r\n2|b|b.txt|0|\r\n"},
};

// A learned file holding one word; `clock` words learned in all.
std::string LearnedText(const char* word, int clock) {
    return "velaris2 learned 1\r\nclock\t" + std::to_string(clock) + "\tstarter\t0\r\nw\t" +
           Cp(word) + "\t0\r\n";
}

// This copy read "кот" and learned "сом"; another copy's file holds "пёс": the sum is the other
// copy's file with this copy's word learned on top.
std::string LearnedSum() {
    WordRanking sum;
    sum.ReadLearned(LearnedText("пёс", 7));
    sum.Learn(Cp("сом"));
    return sum.LearnedText();
}

const MergingWriter kLearnedWriter = {"LearnedFile",
                                      "словари/Общий.txt.learned",
                                      LearnedText("кот", 3),
                                      [](const fs::path& dir) -> std::function<void()> {
                                          auto learning = std::make_shared<DictionaryLearning>();
                                          learning->Open(dir, Cp("словари\\Общий.txt"));
                                          learning->Ranking().Learn(Cp("сом"));
                                          return [learning] { learning->Save(); };
                                      },
                                      [](int n) { return LearnedText("пёс", 6 + n); },
                                      LearnedSum()};

enum class MergeFault { ChangedOnce, ChangedEveryTime, NotReadable };

struct MergeFaultCase {
    const char* name;
    MergeFault fault;
};

const MergeFaultCase kMergeFaults[] = {
    {"ChangedOnceBeforeRename", MergeFault::ChangedOnce},
    {"ChangedBeforeEveryRename", MergeFault::ChangedEveryTime},
    {"NotReadable", MergeFault::NotReadable},
};

void PrintTo(const MergingWriter& w, std::ostream* os) {
    *os << w.name;
}
void PrintTo(const MergeFaultCase& f, std::ostream* os) {
    *os << f.name;
}

class MergeFaultTable : public ::testing::TestWithParam<std::tuple<MergingWriter, MergeFaultCase>> {
};

// Changed once: the save reads again and merges again, so the other writer's change and this
// copy's both stay. Changed every time, or not readable: nothing is written over the other
// writer's file, the error says why, and the change waits unsaved (a later save still has it).
TEST_P(MergeFaultTable, TheOtherWritersChangeIsNeverLost) {
    const auto& [writer, fault] = GetParam();
    TempDir dir;
    dir.Write(writer.relative, writer.read);
    const fs::path file = dir.path() / writer.relative;
    const fs::path folder = file.parent_path();
    const std::function<void()> save = writer.change(dir.path());
    int versions = 0;
    auto otherWriter = [&] { std::ofstream(file, std::ios::binary) << writer.other(++versions); };

    std::string message;
    {
        const DiskFaultScope scope(
            fault.fault == MergeFault::NotReadable ? DiskFault::NotReadable
                                                   : DiskFault::ChangedBeforeRename,
            folder, otherWriter, fault.fault == MergeFault::ChangedOnce ? 1 : 1000);
        if (fault.fault == MergeFault::NotReadable) otherWriter();
        try {
            save();
        } catch (const FileError& e) {
            message = e.what();
        }
    }
    EXPECT_FALSE(TemporaryFilesIn(folder));
    if (fault.fault == MergeFault::ChangedOnce) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(dir.Read(writer.relative), writer.mergedWithFirst);
        return;
    }
    EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
    EXPECT_NE(message.find(fault.fault == MergeFault::NotReadable ? "нет прав доступа"
                                                                  : "всё время меняет"),
              std::string::npos)
        << message;
    EXPECT_EQ(dir.Read(writer.relative), writer.other(versions));
    std::ofstream(file, std::ios::binary) << writer.other(1);
    save();
    EXPECT_EQ(dir.Read(writer.relative), writer.mergedWithFirst);
}

INSTANTIATE_TEST_SUITE_P(SharedFiles, MergeFaultTable,
                         ::testing::Combine(::testing::Values(kMergingWriters[0],
                                                              kMergingWriters[1], kLearnedWriter),
                                            ::testing::ValuesIn(kMergeFaults)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace velaris
