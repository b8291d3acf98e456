#include "core/dictionary/word_merge.h"

#include "core/dictionary/dictionary_words.h"
#include "core/dictionary/word_file.h"
#include "core/text/errors.h"

namespace velaris {

std::string MergeWordText(std::string_view text,
                          const std::unordered_map<std::string, int>& changes,
                          const std::filesystem::path& file) {
    DictionaryWords disk;
    disk.AssignText(text);
    if (disk.EndedAtNul()) {
        ThrowFileError("Не удалось объединить словарь с файлом", file,
                       "в файле нулевой байт, и слова после него не прочитать");
    }
    // Removals first, so that a word this copy replaced by its other letter case comes back as
    // the new one.
    bool removes = false;
    for (const auto& [word, count] : changes) removes = removes || count < 0;
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < disk.size(); ++i) {
        const std::string_view word = disk[i];
        if (removes) {
            const auto change = changes.find(std::string(word));
            if (change != changes.end() && change->second < 0) continue;
        }
        kept.append(word);
        kept += "\r\n";
    }
    DictionaryWords merged;
    merged.AssignText(kept);  // plain: lines that repeat one another stay, as they would on load
    merged.SetMode(WordListMode::Sorted);
    for (const auto& [word, count] : changes) {
        if (count > 0) merged.Add(word);
    }
    return WordFileText(merged);
}

}  // namespace velaris
