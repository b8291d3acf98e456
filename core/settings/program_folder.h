#pragma once
// Where the program keeps its settings, dictionaries, key sounds, help pages and autosave copies:
// beside the program file (portable, as a build runs), or in the user's data folder (installed),
// seeded there from the installed shared data.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace velaris {

// An empty file of this name beside the program file makes it portable.
inline constexpr char kPortableMarker[] = "portable";

struct ProgramFolderChoice {
    std::filesystem::path folder;
    bool portable = false;
};

// Portable when the program file's folder holds the marker or a configP.ini: that folder.
// Installed otherwise: $XDG_DATA_HOME/velaris2 (a value that is empty or not absolute is ignored,
// as the XDG rules say), else $HOME/.local/share/velaris2.
ProgramFolderChoice ChooseProgramFolder(
    const std::filesystem::path& programFileFolder,
    const std::function<bool(const std::filesystem::path&)>& exists, std::string_view xdgDataHome,
    std::string_view home);

// The installed shared data of a program file in <prefix>/bin: <prefix>/share/velaris2.
std::filesystem::path SharedDataFolder(const std::filesystem::path& programFileFolder);

// Copies into `folder` every file under `shared` that `folder` lacks, keeping the sub-folders;
// nothing that exists is overwritten. Returns how many files were copied; throws FileError.
std::size_t SeedProgramFolder(const std::filesystem::path& shared,
                              const std::filesystem::path& folder);

}  // namespace velaris
