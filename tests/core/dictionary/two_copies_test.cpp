// Two copies of the program on one folder, each in a process of its own running the program's
// saving code: both read the folder, then save in turn (either way round) or at once. No word or
// dictionary that either added is lost, none that either removed comes back, and what each
// learned of its words adds up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>

#include "core/dictionary/dictionary_catalog.h"
#include "core/dictionary/dictionary_learning.h"
#include "core/dictionary/word_file.h"
#include "core/files/program_lock.h"
#include "core/text/cp1251.h"
#include "core/typing/shared_state.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;

// A child process that runs `script`; the script calls its turn function once it has read what
// it needs, and goes on when the test lets it.
class Copy {
  public:
    using Turn = std::function<void()>;

    explicit Copy(const std::function<void(const Turn&)>& script) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ != 0) return;
        int status = 0;
        try {
            script([this] {
                char c = 1;
                if (::write(ready_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) != 1) ::_exit(3);
            });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "copy %d: %s\n", ::getpid(), e.what());
            status = 1;
        }
        ::_exit(status);
    }
    ~Copy() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
    }

    bool Ready() {
        char c = 0;
        return ::read(ready_[0], &c, 1) == 1;
    }
    void Go() {
        const char c = 1;
        ASSERT_EQ(::write(go_[1], &c, 1), 1);
    }
    // The child's exit status (0: its script ran through).
    int Finish() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    bool waited_ = false;
};

const std::string kWordFile = Cp("словари\\w.txt");

// The add-word key: the word joins the active list and waits to be saved.
void AddWithKey(SharedState& state, const char* utf8) {
    const std::string word = Cp(utf8);
    ASSERT_TRUE(state.WordList->Add(word));
    state.WordsAddedByKey.push_back({state.ActiveDictionaryFile, word});
    ++state.UnsavedWordCount;
}

std::size_t PositionOf(const DictionaryCatalog& catalog, const char* name) {
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (catalog[i].Name == name) return i;
    }
    ADD_FAILURE() << "no dictionary " << name;
    return 0;
}

// One copy at start: the catalogue, the default dictionary "w" active, and the same dictionary
// open in the dictionary editor.
struct Session {
    SharedState state;
    DictionaryWords edited;
    DictionaryLearning learning;

    explicit Session(const fs::path& dir) {
        state.ProgramDir = dir;
        ReadDictionaryCatalog(dir, state.DictionaryCatalog, nullptr, &state.CatalogAsRead);
        state.ActiveDictionaryId =
            static_cast<std::int32_t>(PositionOf(state.DictionaryCatalog, "w"));
        state.ActiveDictionaryFile = kWordFile;
        state.WordList.emplace();
        LoadWordFile(dir, kWordFile, *state.WordList);
        state.WordList->SetMode(WordListMode::Sorted);
        LoadWordFile(dir, kWordFile, edited);
        edited.SetMode(WordListMode::Sorted);
        learning.Open(dir, kWordFile);
    }
    // Words typed, learned as the window learns them.
    void Type(std::initializer_list<const char*> words) {
        for (const char* w : words) learning.WordFinished(*state.WordList, Cp(w));
    }
    void Close() {
        SaveDictionariesOnClose(state);
        learning.Save();
    }

    // Words changed in the editor and saved there, with a word the key added meanwhile.
    void EditAndSave(const char* removed, const char* added) {
        edited.Remove(edited.Find(Cp(removed)).value());
        if (added) edited.Add(Cp(added));
        SaveEditedWords(state, edited, kWordFile);
    }
    void AddDictionaryNamed(const char* name) {
        ASSERT_EQ(AddDictionary(state.ProgramDir, state.DictionaryCatalog,
                                state.ProgramDir / "source.txt", name),
                  AddDictionaryOutcome::Added);
    }
    void RemoveDictionaryNamed(const char* name) {
        const auto position = static_cast<std::int32_t>(PositionOf(state.DictionaryCatalog, name));
        state.ActiveDictionaryId = ActiveAfterRemoval(state.ActiveDictionaryId, position);
        RemoveCatalogEntry(state.DictionaryCatalog, position);
    }
};

// Copy A adds words with the key before and after an editor save that removes "пёс", adds the
// dictionary "p" and removes "x". Copy B adds "ёж" with the key, removes "сом" and adds "жук" in
// the editor, adds the dictionary "q", removes "y" and switches to "q", which makes it the next
// start's default.
void CopyA(const fs::path& dir, const Copy::Turn& turn) {
    Session s(dir);
    turn();
    s.Type({"волк", "волк"});
    AddWithKey(s.state, "ворон");
    s.EditAndSave("пёс", nullptr);
    AddWithKey(s.state, "акула");
    s.AddDictionaryNamed("p");
    s.RemoveDictionaryNamed("x");
    s.Close();
}

void CopyB(const fs::path& dir, const Copy::Turn& turn) {
    Session s(dir);
    turn();
    s.Type({"кот"});
    s.learning.Save();  // as the add-word key's save does
    s.Type({"сом"});
    AddWithKey(s.state, "ёж");
    s.EditAndSave("сом", "жук");
    s.AddDictionaryNamed("q");
    s.RemoveDictionaryNamed("y");
    const auto q = static_cast<std::int32_t>(PositionOf(s.state.DictionaryCatalog, "q"));
    s.state.ActiveDictionaryId = q;
    s.state.ActiveDictionaryFile = s.state.DictionaryCatalog[static_cast<std::size_t>(q)].FileName;
    LoadWordFile(dir, s.state.ActiveDictionaryFile, *s.state.WordList);
    s.Close();
}

enum class Order { AFirst, BFirst, AtOnce };

class TwoCopies : public ::testing::TestWithParam<Order> {};

TEST_P(TwoCopies, NoWordLostAndNoRemovedWordBack) {
    testing::TempDir dir;
    dir.Write("словари/w.txt", Cp("волк\r\nкот\r\nпёс\r\nсом\r\n"));
    dir.Write("словари/config.ini",
              Cp("0|w|словари\\w.txt|1|\r\n1|x|словари\\x.txt|0|\r\n2|y|словари\\y.txt|0|\r\n"));
    dir.Write("source.txt", "a\r\n");

    Copy a([&](const Copy::Turn& turn) { CopyA(dir.path(), turn); });
    Copy b([&](const Copy::Turn& turn) { CopyB(dir.path(), turn); });
    ASSERT_TRUE(a.Ready() && b.Ready());  // both have read the folder
    switch (GetParam()) {
        case Order::AFirst:
            a.Go();
            ASSERT_EQ(a.Finish(), 0);
            b.Go();
            break;
        case Order::BFirst:
            b.Go();
            ASSERT_EQ(b.Finish(), 0);
            a.Go();
            break;
        case Order::AtOnce:
            a.Go();
            b.Go();
            break;
    }
    ASSERT_EQ(a.Finish(), 0);
    ASSERT_EQ(b.Finish(), 0);

    EXPECT_EQ(Cp1251ToUtf8(dir.Read("словари/w.txt")),
              "акула\r\nволк\r\nворон\r\nёж\r\nжук\r\nкот\r\n");
    DictionaryCatalog catalog;
    ReadDictionaryCatalog(dir.path(), catalog);
    std::set<std::string> names;
    std::string defaults;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        EXPECT_EQ(catalog[i].Number, static_cast<std::int32_t>(i));
        names.insert(catalog[i].Name);
        if (catalog[i].DefaultFlag == "1") defaults += catalog[i].Name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"w", "p", "q"}));
    EXPECT_EQ(defaults, "q");

    // A taught "волк" twice (and the pair волк → волк), B "кот" and "сом".
    const std::string learned = Cp1251ToUtf8(dir.Read("словари/w.txt.learned"));
    for (const char* line : {"\nw\tволк\t0.9999", "\nw\tкот\t", "\nw\tсом\t", "\np\t"}) {
        EXPECT_NE(learned.find(line), std::string::npos) << line << " in " << learned;
    }
}

const char* NameOf(Order order) {
    switch (order) {
        case Order::AFirst:
            return "AThenB";
        case Order::BFirst:
            return "BThenA";
        case Order::AtOnce:
            return "AtOnce";
    }
    return "";
}

void PrintTo(Order order, std::ostream* os) {
    *os << NameOf(order);
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoCopies,
                         ::testing::Values(Order::AFirst, Order::BFirst, Order::AtOnce),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// The folder's mark tells a copy started beside a running one; a copy that died (killed, so it
// cleaned up nothing) leaves no mark that counts.
TEST(ProgramFolderLock, TellsARunningCopyAndNotADeadOne) {
    testing::TempDir dir;
    EXPECT_FALSE(ProgramFolderLock(dir.path()).OtherCopyRunning());
    {
        Copy running([&](const Copy::Turn& turn) {
            const ProgramFolderLock mine(dir.path());
            turn();
        });
        ASSERT_TRUE(running.Ready());
        const ProgramFolderLock second(dir.path());
        EXPECT_TRUE(second.OtherCopyRunning());
        const ProgramFolderLock third(dir.path());  // sees both
        EXPECT_TRUE(third.OtherCopyRunning());
    }  // the running copy is killed here
    EXPECT_TRUE(dir.Exists(".velaris2.lock"));
    EXPECT_FALSE(ProgramFolderLock(dir.path()).OtherCopyRunning());
}

}  // namespace
}  // namespace velaris
