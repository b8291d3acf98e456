#pragma once
// The program's own settings, beyond those of configP.ini (whose format stays as it is): the INI
// file "velaris2.ini" in the program folder, read and written with QSettings.
//   [completion]
//   ranked=true   ; the popup offers the likeliest words first (false: list order)
//   learn=true    ; words typed in dictionary mode teach the ranking
//   [typing]
//   typographic=false ; '"' becomes « or », "-" between spaces —, "..." … (dictionary mode)
//   [recent]
//   files=…       ; the documents opened or saved last, newest first (Файл → Последние файлы)
//   [window]
//   geometry=…    ; the main window's size, place and maximised state at the last close

#include <QByteArray>
#include <filesystem>
#include <string>
#include <vector>

namespace velaris {

inline constexpr const char* kProgramOptionsFile = "velaris2.ini";

struct ProgramOptions {
    bool rankByUse = true;
    bool learnFromTyping = true;
    bool typographic = false;

    bool operator==(const ProgramOptions&) const = default;
};

// Defaults where the file or a key is missing.
ProgramOptions ReadProgramOptions(const std::filesystem::path& programDir);
// Throws FileError when the file cannot be written.
void WriteProgramOptions(const std::filesystem::path& programDir, const ProgramOptions& options);

// Paths in UTF-8. Writing throws FileError.
std::vector<std::string> ReadRecentFiles(const std::filesystem::path& programDir);
void WriteRecentFiles(const std::filesystem::path& programDir,
                      const std::vector<std::string>& files);

// As QWidget::saveGeometry gives it; empty when none was kept.
QByteArray ReadWindowGeometry(const std::filesystem::path& programDir);
void WriteWindowGeometry(const std::filesystem::path& programDir, const QByteArray& geometry);

}  // namespace velaris
