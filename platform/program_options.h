#pragma once
// The program's own settings, beyond those of configP.ini (whose format stays as it is): the INI
// file "velaris2.ini" in the program folder, in QSettings' INI format, written atomically.
//   [completion]
//   ranked=true   ; the popup offers the likeliest words first (false: list order)
//   learn=true    ; words typed in dictionary mode teach the ranking
//   digits=true   ; each row shows its digit, Alt+digit takes the row
//   ending=true   ; the first word's untyped letters shown in grey after the caret
//   [typing]
//   typographic=false ; '"' becomes « or », "-" between spaces —, "..." … (dictionary mode)
//   layoutFix=true    ; a word typed on the wrong keyboard layout is put right as it ends
//   [spelling]
//   check=true    ; words no dictionary knows are underlined (needs Debian's hunspell-ru)
//   [keys]
//   takeFirst=TAB ; the key that takes the popup's first word: TAB or a name of the key table
//                 ; (core/settings/key_names.h); another name is no key
//   switchLayout=SHIFT+PAUSE ; the hand key that moves the selection or the word before the
//                 ; caret to the other layout: a name of kSwitchLayoutKeyNames; another is no key
//   [recent]
//   files=…       ; the documents opened or saved last, newest first (Файл → Последние файлы)
//   [window]
//   geometry=…    ; the main window's size, place and maximised state at the last close

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velaris {

inline constexpr const char* kProgramOptionsFile = "velaris2.ini";

struct ProgramOptions {
    bool rankByUse = true;
    bool learnFromTyping = true;
    bool typographic = false;
    // The key that takes the popup's first word from the text: a name of the key table's or
    // "TAB".
    std::string takeFirstKey = "TAB";
    bool rowDigits = true;     // each row shows its digit; Alt+digit takes the row
    bool endingInLine = true;  // the first word's untyped letters shown after the caret in grey
    bool layoutFix = true;     // a word typed on the wrong keyboard layout put right at its end
    std::string switchLayoutKey = "SHIFT+PAUSE";  // a name of kSwitchLayoutKeyNames
    bool spelling = true;  // unknown words underlined, when a spelling dictionary is installed

    bool operator==(const ProgramOptions&) const = default;
};

// A file that cannot be read (another program's binary file, say) is moved aside under the
// first free name of "velaris2.ini.bad", ".bad.1", …; the notice for the user (Russian, UTF-8),
// or nullopt when the file is good or missing. For the start: the readers below give the
// defaults for such a file, and a write sets it aside the same way and writes afresh.
std::optional<std::string> SetAsideUnreadableOptions(const std::filesystem::path& programDir);

// Defaults where the file or a key is missing, or the file cannot be read.
ProgramOptions ReadProgramOptions(const std::filesystem::path& programDir);
// Throws FileError naming the cause when the file cannot be written; the old file stays whole.
void WriteProgramOptions(const std::filesystem::path& programDir, const ProgramOptions& options);

// Paths in UTF-8; at most eight are read, each once. Writing throws FileError.
std::vector<std::string> ReadRecentFiles(const std::filesystem::path& programDir);
void WriteRecentFiles(const std::filesystem::path& programDir,
                      const std::vector<std::string>& files);

// As QWidget::saveGeometry gives it; empty when none was kept.
QByteArray ReadWindowGeometry(const std::filesystem::path& programDir);
void WriteWindowGeometry(const std::filesystem::path& programDir, const QByteArray& geometry);

}  // namespace velaris
