#include "core/settings/key_table.h"

#include <charconv>
#include <optional>

#include "core/files/file_io.h"
#include "core/settings/settings.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

std::uint16_t ParseCode(std::string_view text, const std::filesystem::path& file) {
    const bool hex = !text.empty() && text.front() == '$';
    const std::string_view digits = hex ? text.substr(1) : text;
    unsigned long value = 0;
    const auto [end, err] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    const std::string shown = QuotedForMessage(text);
    if (digits.empty() || err == std::errc::invalid_argument ||
        end != digits.data() + digits.size()) {
        throw ConversionError("Ошибка в таблице клавиш файла «" + file.string() + "»: «" + shown +
                              "» не является кодом клавиши.");
    }
    if (err == std::errc::result_out_of_range || value > 0xFFFF) {
        throw ConversionError("Ошибка в таблице клавиш файла «" + file.string() + "»: код «" +
                              shown + "» больше 65535.");
    }
    return static_cast<std::uint16_t>(value);
}

void ParseKeyTableLine(std::string_view line, KeyTable& rows, const std::filesystem::path& file) {
    // Each "|" with another "|" after it opens a pair; neighbouring pairs share their bar.
    std::size_t open = line.find('|');
    while (open != std::string_view::npos) {
        const std::size_t close = line.find('|', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view pair = line.substr(open + 1, close - open - 1);
        const std::size_t dash = pair.rfind('-');
        const std::string_view name =
            dash == std::string_view::npos ? std::string_view{} : pair.substr(0, dash);
        const std::string_view code = dash == std::string_view::npos ? pair : pair.substr(dash + 1);
        rows.push_back({ParseCode(code, file), std::string(name)});
        open = close;
    }
}

}  // namespace

int ReadKeyTable(const std::filesystem::path& programDir, KeyTable& table) {
    const std::filesystem::path file = SettingsFilePath(programDir);
    const std::optional<std::string> text = ReadFileIfExists(file);
    if (!text) return 0;
    KeyTable rows;
    std::size_t start = 0;
    while (start <= text->size()) {
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        if (line.size() >= 2 && line.substr(0, 2) == "KV") ParseKeyTableLine(line, rows, file);
        start = end + 1;
    }
    // A read that finds no pair leaves the earlier rows; no lookup uses them then.
    const int count = static_cast<int>(rows.size());
    if (count > 0) table = std::move(rows);
    return count;
}

std::uint16_t KeyCodeByName(const std::filesystem::path& programDir, std::string_view name,
                            KeyTable& table) {
    if (ReadKeyTable(programDir, table) <= 0) {
        // Keep what the user has set; entries the file leaves empty take their defaults. Made
        // from the file as it is when written, so a record another copy stored just before
        // is the one kept.
        const std::filesystem::path file = SettingsFilePath(programDir);
        ReplaceMerging(file, FileStamp{file}, [](const std::optional<std::string>& now, bool) {
            ProgramSettings settings = now ? SettingsFromText(*now) : DefaultSettings();
            const ProgramSettings defaults = DefaultSettings();
            for (std::size_t i = 0; i < settings.size(); ++i) {
                if (settings[i] == SettingEntry{}) settings[i] = defaults[i];
            }
            return SettingsFileText(settings);
        });
        // The lookup that wrote the table finds its key there, so the hotkeys work from the
        // first start on.
        if (ReadKeyTable(programDir, table) <= 0) return 0;
    }
    for (const TKV& row : table) {
        if (row.Name == name) return row.Code;
    }
    return 0;
}

}  // namespace velaris
