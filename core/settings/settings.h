#pragma once
// The settings file configP.ini: twelve settings by line position, then the key table.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace velaris {

inline constexpr std::size_t kNameCapacity = 20;
inline constexpr std::size_t kValueCapacity = 100;
inline constexpr std::size_t kCommentCapacity = 255;

struct SettingEntry {
    std::string Name;     // code page 1251, at most kNameCapacity
    std::string Value;    // at most kValueCapacity
    std::string Comment;  // at most kCommentCapacity

    bool operator==(const SettingEntry&) const = default;
};

// Indices of ProgramSettings.
enum SettingIndex : std::size_t {
    kClovar = 0,
    kFontText,
    kFontClovar,
    kSavePeriod,
    kKeyKClovar,
    kKeyExitClovar,
    kKeyAddClovar,
    kKeyOnOffClovar,
    kKeySelectClovar,
    kDeistvia,
    kVirtualKLABA,
    kZbykKLABA,
    kSettingCount
};

using ProgramSettings = std::array<SettingEntry, kSettingCount>;

inline constexpr char kSettingsFileName[] = "configP.ini";
// Line 13 of every file the program writes.
inline constexpr char kDefaultKeyTableLine[] =
    "KV=|ENTER-13|UP-$26|DOWN-$28|NEXT-$22|RIGHT-$27|LEFT-$25|ESC-27|F2-$71|F3-$72|F4-$73|"
    "F5-$74|F6-$75|F7-$76|F8-$77|F9-$78|F10-$79|";

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);

ProgramSettings DefaultSettings();

// fromFile false: the defaults. fromFile true: the file by line position; the defaults when it
// does not exist; FileError when it exists but cannot be read; missing lines leave their
// entries empty.
ProgramSettings ReadSettings(const std::filesystem::path& programDir, bool fromFile);

// A settings file's text as ReadSettings reads it.
ProgramSettings SettingsFromText(std::string_view text);

// Writes the 13 lines atomically; throws FileError.
void WriteSettings(const std::filesystem::path& programDir, const ProgramSettings& settings);

// The file's bytes for a record (what WriteSettings writes).
std::string SettingsFileText(const ProgramSettings& settings);

// The autosave period "SavePeriod": "0" switches autosave off, otherwise whole minutes from 1 to
// kLongestSavePeriod (the longest period a millisecond timer of 32 bits can wait).
inline constexpr int kLongestSavePeriod = 35791;
struct SavePeriod {
    bool off = false;
    int minutes = 0;      // when valid and not off
    std::string problem;  // empty when valid; else says in Russian what is wrong with the value
};
SavePeriod ParseSavePeriod(std::string_view value);

}  // namespace velaris
