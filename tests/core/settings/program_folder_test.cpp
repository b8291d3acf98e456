// Where the program folder is, portable or installed, and how an installed one is seeded.
#include "core/settings/program_folder.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;

// "beside" lists the names that exist next to the program file; xdg and home stand in for
// environment values; folder and portable are the expected choice.
struct FolderCase {
    const char* name;
    std::set<std::string> beside;  // files beside the program file
    const char* xdg;
    const char* home;
    const char* folder;
    bool portable;
};

class ProgramFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolder, PortableBesideTheProgramElseTheUsersDataFolder) {
    const FolderCase& c = GetParam();
    // A fixed path: nothing is read from disk, since existence is answered by the lambda below.
    const fs::path programFileFolder = "/opt/v/bin";
    const ProgramFolderChoice choice = ChooseProgramFolder(
        programFileFolder,
        [&](const fs::path& p) {
            // A path exists only if it lies directly in the program file's folder and its name is
            // in "beside".
            return p.parent_path() == programFileFolder && c.beside.count(p.filename().string());
        },
        c.xdg, c.home);
    EXPECT_EQ(choice.folder, fs::path(c.folder));
    EXPECT_EQ(choice.portable, c.portable);
}

// Either a "portable" marker or a configP.ini beside the program makes the bin folder itself the
// program folder; the program file alone does not. An absolute XDG value is used as it is, but a
// relative one is ignored in favour of home's .local/share.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolder,
    ::testing::Values(
        FolderCase{"Marker", {"portable"}, "/x", "/home/u", "/opt/v/bin", true},
        FolderCase{"SettingsFile", {"configP.ini"}, "", "/home/u", "/opt/v/bin", true},
        FolderCase{
            "Installed", {"velaris2"}, "", "/home/u", "/home/u/.local/share/velaris2", false},
        FolderCase{"XdgDataHome", {}, "/data", "/home/u", "/data/velaris2", false},
        FolderCase{
            "RelativeXdgIgnored", {}, "data", "/home/u", "/home/u/.local/share/velaris2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The shared folder is share/velaris2 under the bin folder's parent.
TEST(ProgramFolder, SharedDataIsBesideTheBinFolder) {
    EXPECT_EQ(SharedDataFolder("/usr/local/bin"), fs::path("/usr/local/share/velaris2"));
}

// What is missing comes from the shared data; what the user has stays as it is.
TEST(ProgramFolder, SeedingAddsWhatIsMissingAndOverwritesNothing) {
    testing::TempDir shared, user;
    shared.Write("help/overview.htm", "справка");
    shared.Write("звуки/81.wav", "щелчок");
    shared.Write("словари/config.ini", "0|Русский|словари\\Русский.txt|1|");
    user.Write("звуки/81.wav", "свой звук");
    // The count is the number of files copied: two of the three, because the user already has
    // 81.wav.
    EXPECT_EQ(SeedProgramFolder(shared.path(), user.path()), 2u);
    EXPECT_EQ(user.Read("help/overview.htm"), "справка");
    EXPECT_EQ(user.Read("звуки/81.wav"), "свой звук");
    EXPECT_EQ(user.Read("словари/config.ini"), "0|Русский|словари\\Русский.txt|1|");
    EXPECT_EQ(SeedProgramFolder(shared.path(), user.path()), 0u);  // the next start copies nothing
    // A shared folder that does not exist copies nothing and is expected not to throw.
    EXPECT_EQ(SeedProgramFolder(shared.path() / "нет", user.path()), 0u);
}

}  // namespace
}  // namespace velaris
