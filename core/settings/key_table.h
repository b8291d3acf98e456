#pragma once
// The key table of the settings file: key names and their Windows virtual-key codes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velaris {

struct TKV {
    std::uint16_t Code = 0;
    std::string Name;

    bool operator==(const TKV&) const = default;
};

using KeyTable = std::vector<TKV>;

// Refills `table` from the settings file's "KV" lines; returns the number of rows read (0 when
// the file does not exist). A code that is not a number or does not fit 16 bits throws
// ConversionError; a file that exists but cannot be read throws FileError.
int ReadKeyTable(const std::filesystem::path& programDir, KeyTable& table);

// The code of a key name (case-sensitive), 0 when the table has no such name. A lookup that
// finds no table first writes the key table into the file (the defaults when there is no file,
// otherwise the user's settings as read, with defaults only for entries left empty), then looks
// the name up in it.
std::uint16_t KeyCodeByName(const std::filesystem::path& programDir, std::string_view name,
                            KeyTable& table);

}  // namespace velaris
