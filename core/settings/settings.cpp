#include "core/settings/settings.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/files/file_io.h"
#include "core/text/cp1251.h"

namespace velaris {
namespace {

// File line k (1..11) holds this entry; entry kDeistvia is line 12.
constexpr std::array<std::size_t, 11> kLineEntries = {
    kClovar,       kFontText,       kFontClovar,      kSavePeriod,   kKeyKClovar, kKeyExitClovar,
    kKeyAddClovar, kKeyOnOffClovar, kKeySelectClovar, kVirtualKLABA, kZbykKLABA,
};
constexpr std::size_t kDeistviaLine = 12;
constexpr std::size_t kKeyTableLine = 13;

SettingEntry Entry(std::string_view name, std::string_view value, std::string_view commentUtf8) {
    // Only the comment passes through Cp, so the defaults' comments can be given here in UTF-8.
    return {std::string(name), std::string(value), Cp(commentUtf8)};
}

std::string Cut(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

// Characters strictly between 1-based positions `from` and `to`.
std::string_view Between(std::string_view line, std::size_t from, std::size_t to) {
    // Example: from 3 and to 7 give the 1-based characters 4 to 6, which is substr(3, 3); adjacent
    // or reversed positions give nothing.
    if (to <= from + 1) return {};
    return line.substr(from, to - from - 1);
}

// 1-based position of the last `c`, 0 when absent.
std::size_t LastPosition(std::string_view line, char c) {
    const std::size_t at = line.rfind(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

SettingEntry ParseSettingLine(std::string_view line) {
    // The line is split at the last "=" and the last "/". Example: "Clovar=0/abc" gives e = 7 and
    // s = 9, so the name is "Clovar", the value is Between(7, 9) = "0" and the comment is "abc".
    // Without a slash the value is empty and the comment is the whole line; without "=" the name
    // is empty.
    const std::size_t e = LastPosition(line, '=');
    const std::size_t s = LastPosition(line, '/');
    SettingEntry entry;
    entry.Name = Cut(line.substr(0, e == 0 ? 0 : e - 1), kNameCapacity);
    entry.Value = Cut(s == 0 ? std::string_view{} : Between(line, e, s), kValueCapacity);
    entry.Comment = Cut(line.substr(s), kCommentCapacity);
    return entry;
}

// Line 12: a blank, not a slash, separates value and comment, since groups may hold "/" and "=".
SettingEntry ParseDeistviaLine(std::string_view line) {
    // The name is the first 8 characters, and the value starts at 0-based 9, after the "=", and
    // ends before the last blank. The default value ends in a blank and the writer adds one more
    // before the empty comment, so reading that line back keeps the value's own blank.
    const std::size_t blank = LastPosition(line, ' ');
    SettingEntry entry;
    entry.Name = Cut(line.substr(0, 8), kNameCapacity);
    entry.Value = Cut(Between(line, 9, blank), kValueCapacity);
    entry.Comment = Cut(line.substr(blank), kCommentCapacity);
    return entry;
}

// Lines as the file holds them: CR, LF and CR LF each end a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts as one break. A break at the very end gives no empty last line, while an
        // empty line between two breaks is kept.
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir) {
    return programDir / kSettingsFileName;
}

ProgramSettings DefaultSettings() {
    return {
        Entry("Clovar", "0", "0-словарь не загружаеться, 1-загружаеться"),
        Entry("FontText", "MS Sans Serif|4468738|1|12|0|", "шрифт в поле ввода текста"),
        Entry("FontClovar", "MS Sans Serif|4468738|1|12|0|", "шрифт в списке слов"),
        Entry("SavePeriod", "0",
              "Время автосохранения документа в минутах. 0 - автосохранение отключено"),
        Entry("KeyKClovar", "DOWN", "Горячия клавиша для перехода к списку"),
        Entry("KeyExitClovar", "ESC", "Горячия клавиша для возвращения к тексту"),
        Entry("KeyAddClovar", "F5", "Горячия клавиша для добавления нового слова в список"),
        Entry("KeyOnOffClovar", "F8",
              "Горячия клавиша для включения или отключения текужего списка"),
        Entry("KeySelectClovar", "ENTER", "Горячия клавиша для выбора слова в списке"),
        Entry("Deistvia", "01..!?02.,:;03.-+=04.<{([05.>])}0 ", ""),
        Entry("VirtualKLABA", "1", "Виртуальная клавиатура 0-выключена, 1-включена"),
        Entry("ZbykKLABA", "1", "Звуковая клавиатура 0-выключена, 1-включена"),
    };
}

ProgramSettings ReadSettings(const std::filesystem::path& programDir, bool fromFile) {
    if (!fromFile) return DefaultSettings();
    // A missing file is the first start. A file that exists but cannot be read throws: working
    // on silent defaults would let the next key lookup write them over the user's file.
    const std::optional<std::string> text = ReadFileIfExists(SettingsFilePath(programDir));
    if (!text) return DefaultSettings();
    return SettingsFromText(*text);
}

ProgramSettings SettingsFromText(std::string_view text) {
    // This is value-initialised, so an entry whose line the text lacks stays empty.
    ProgramSettings settings{};
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t number = 1; number <= lines.size() && number < kKeyTableLine; ++number) {
        const std::string_view line = lines[number - 1];
        if (number == kDeistviaLine) {
            settings[kDeistvia] = ParseDeistviaLine(line);
        } else {
            settings[kLineEntries[number - 1]] = ParseSettingLine(line);
        }
    }
    return settings;
}

std::string SettingsFileText(const ProgramSettings& settings) {
    std::string text;
    for (const std::size_t index : kLineEntries) {
        const SettingEntry& e = settings[index];
        text += Cut(e.Name, kNameCapacity) + "=" + Cut(e.Value, kValueCapacity) + "/" +
                Cut(e.Comment, kCommentCapacity) + "\r\n";
    }
    const SettingEntry& d = settings[kDeistvia];
    text += Cut(d.Name, kNameCapacity) + "=" + Cut(d.Value, kValueCapacity) + " " +
            Cut(d.Comment, kCommentCapacity) + "\r\n";
    // The key table is always the built-in one; a KV line the read text held is not carried over.
    text += kDefaultKeyTableLine;
    text += "\r\n";
    return text;
}

void WriteSettings(const std::filesystem::path& programDir, const ProgramSettings& settings) {
    WriteFileAtomically(SettingsFilePath(programDir), SettingsFileText(settings));
}

SavePeriod ParseSavePeriod(std::string_view value) {
    SavePeriod period;
    if (value == "0") {
        period.off = true;
        return period;
    }
    const bool negative = !value.empty() && value[0] == '-';
    const std::string_view digits = negative ? value.substr(1) : value;
    const bool allDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!allDigits) {
        period.problem = "не является целым числом минут";
    } else if (negative) {
        period.problem = "меньше нуля: период автосохранения — от 1 до " +
                         std::to_string(kLongestSavePeriod) + " минут, 0 выключает автосохранение";
    } else {
        // Leading zeros are dropped before the range test, so "0015" gives 15.
        const std::size_t firstSignificant = digits.find_first_not_of('0');
        const std::string_view significant = firstSignificant == std::string_view::npos
                                                 ? std::string_view{}
                                                 : digits.substr(firstSignificant);
        if (significant.empty()) {
            period.problem = "равен нулю; чтобы выключить автосохранение, укажите 0";
        } else if (significant.size() > 5 ||
                   std::stoi(std::string(significant)) > kLongestSavePeriod) {
            period.problem = "больше " + std::to_string(kLongestSavePeriod) +
                             " минут, наибольшего периода автосохранения";
        } else {
            period.minutes = std::stoi(std::string(significant));
        }
    }
    return period;
}

}  // namespace velaris
