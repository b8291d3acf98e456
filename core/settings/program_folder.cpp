/*
 * Decides where the program keeps its files and fills that folder from the installed shared data.
 * ChooseProgramFolder picks either the portable folder or a per-user folder, SharedDataFolder
 * locates the shared files beside an installed program, and SeedProgramFolder copies over only the
 * files the chosen folder still lacks.
 */
#include "core/settings/program_folder.h"

#include "core/dictionary/dictionary_catalog.h"
#include "core/settings/settings.h"
#include "core/text/errors.h"

namespace velaris {

namespace fs = std::filesystem;

ProgramFolderChoice ChooseProgramFolder(const fs::path& programFileFolder,
                                        const std::function<bool(const fs::path&)>& exists,
                                        std::string_view xdgDataHome, std::string_view home) {
    if (exists(programFileFolder / kPortableMarker) ||
        exists(programFileFolder / kSettingsFileName)) {
        return {programFileFolder, true};
    }
    const fs::path xdg(xdgDataHome);
    // An empty or relative XDG_DATA_HOME is not absolute, so it falls back to $HOME/.local/share.
    const fs::path data = xdg.is_absolute() ? xdg : fs::path(home) / ".local" / "share";
    return {data / "velaris2", false};
}

fs::path SharedDataFolder(const fs::path& programFileFolder) {
    // Example: /usr/local/bin gives /usr/local/share/velaris2.
    return (programFileFolder.parent_path() / "share" / "velaris2").lexically_normal();
}

std::size_t SeedProgramFolder(const fs::path& shared, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) ThrowFileError("Не удалось создать папку программы", folder, ec.value());
    if (!fs::is_directory(shared, ec)) return 0;  // nothing installed beside the program
    std::size_t copied = 0;
    // Errors land in ec, which ends the loop; the check after the loop throws them.
    for (fs::recursive_directory_iterator it(shared, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = folder / fs::relative(it->path(), shared);
        if (it->is_directory()) {
            fs::create_directories(target, ec);
            if (ec) ThrowFileError("Не удалось создать папку", target, ec.value());
        } else if (it->is_regular_file() && !fs::exists(fs::symlink_status(target))) {
            CopyFileWithDate(it->path(), target);
            ++copied;
        }
    }
    if (ec) ThrowFileError("Не удалось прочитать папку", shared, ec.value());
    return copied;
}

}  // namespace velaris
