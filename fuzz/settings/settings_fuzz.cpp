// configP.ini as anyone may have edited it: the settings, the key table on its last line and the
// font texts. What is read is within its capacities, every value the program writes reads back
// the same, and every key lookup and font text either works or says why.
#include <cstdint>

#include "core/settings/font_text.h"
#include "core/settings/key_table.h"
#include "core/settings/settings.h"
#include "core/text/errors.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    velaris::fuzz::Put("configP.ini", data);
    const ProgramSettings read = ReadSettings(velaris::fuzz::Folder(), true);
    for (const SettingEntry& e : read) {
        Check(e.Name.size() <= kNameCapacity && e.Value.size() <= kValueCapacity &&
              e.Comment.size() <= kCommentCapacity);
    }
    KeyTable table;
    try {
        ReadKeyTable(velaris::fuzz::Folder(), table);
        for (const char* name : {"F5", "DOWN", "ESC", ""}) {
            KeyCodeByName(velaris::fuzz::Folder(), name, table);
        }
    } catch (const ConversionError&) {
        // a code that is not a number: reported to the user
    }
    for (const SettingIndex font : {kFontText, kFontClovar}) {
        try {
            const FontDescription description = TextToFont(read[font].Value);
            Check(TextToFont(FontToText(description)) == description);
        } catch (const ConversionError&) {
        }
    }
    const SavePeriod period = ParseSavePeriod(read[kSavePeriod].Value);
    Check(period.problem.empty() || (!period.off && period.minutes == 0));
    Check(!period.problem.empty() || period.off ||
          (period.minutes >= 1 && period.minutes <= kLongestSavePeriod));

    // The values read, in a record of the program's own names and comments, are written and
    // read back as they were (a value cannot hold the "/" that ends it, nor a line break; the
    // punctuation groups cannot hold the blank that ends theirs).
    ProgramSettings record = DefaultSettings();
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string& value = read[i].Value;
        const char* ends = i == kDeistvia ? " \r\n" : "/\r\n";
        if (value.find_first_of(ends) == std::string::npos) record[i].Value = value;
    }
    velaris::fuzz::Put("configP.ini", SettingsFileText(record));
    const ProgramSettings again = ReadSettings(velaris::fuzz::Folder(), true);
    for (std::size_t i = 0; i < record.size(); ++i) Check(again[i].Value == record[i].Value);
    return 0;
}
