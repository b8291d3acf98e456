#pragma once
// Untitled documents are autosaved into the folder "несохраненые" of the program folder, each
// into a file of its own: "Новый.txt", "Новый 2.txt", … A name is taken by creating its file, so
// no two documents, of one copy of the program or of two, ever write into one file, and a file
// left from an earlier run (another document's text) is never taken again.

#include <cstddef>
#include <filesystem>

namespace velaris {

inline constexpr char kAutosaveFolderUtf8[] = "несохраненые";

// Creates the folder when needed and the first free file in it (empty), and gives its path.
// Throws FileError when the folder or the file cannot be made.
std::filesystem::path ReserveAutosaveFile(const std::filesystem::path& programDir);

// How many documents the folder keeps (regular files that are not empty, the program's own
// temporary files left out); 0 when there is no folder.
std::size_t CountAutosavedDocuments(const std::filesystem::path& programDir);

}  // namespace velaris
