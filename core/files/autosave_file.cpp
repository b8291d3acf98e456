/*
 * Picks autosave files for untitled documents by trying numbered names in turn until one can be
 * created. It also counts the documents the autosave folder holds.
 */
#include "core/files/autosave_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/text/errors.h"

namespace velaris {
namespace {

namespace fs = std::filesystem;

// Number 1 gives "Новый.txt" and number 3 gives "Новый 3.txt".
std::string AutosaveName(int number) {
    return number == 1 ? "Новый.txt" : "Новый " + std::to_string(number) + ".txt";
}

}  // namespace

fs::path ReserveAutosaveFile(const fs::path& programDir) {
    const fs::path folder = programDir / kAutosaveFolderUtf8;
    std::error_code ec;
    // Creates only the last folder; a folder that already exists is no error.
    fs::create_directory(folder, ec);
    if (ec) ThrowFileError("Не удалось создать папку автосохранения", folder, ec.value());
    for (int number = 1;; ++number) {
        const fs::path file = folder / AutosaveName(number);
        // O_EXCL makes creating the file and taking the name one step; EEXIST means the name is
        // taken, so the next number is tried.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return file;
        }
        if (errno != EEXIST) ThrowFileError("Не удалось создать файл автосохранения", file, errno);
    }
}

std::size_t CountAutosavedDocuments(const fs::path& programDir) {
    std::error_code ec;
    std::size_t count = 0;
    // A missing or unreadable folder ends the loop with whatever was counted so far.
    for (fs::directory_iterator it(programDir / kAutosaveFolderUtf8, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;  // a save that was killed leaves ".velaris2-…"
        // An empty file holds no document (an earlier version left them after empty sessions).
        std::error_code sizeError;
        if (it->is_regular_file(sizeError) && it->file_size(sizeError) > 0 && !sizeError) ++count;
    }
    return count;
}

}  // namespace velaris
