#pragma once
// The state the main window shares with its dialogs, under the names every part of the program
// uses. One instance, owned by the main window and passed by reference.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/dictionary_catalog.h"
#include "core/dictionary_words.h"
#include "core/key_table.h"
#include "core/punctuation.h"

namespace velaris {

struct SharedState {
    std::filesystem::path ProgramDir;  // the program file's folder

    // Dictionaries.
    velaris::DictionaryCatalog DictionaryCatalog;
    std::optional<DictionaryWords> WordList;      // the active dictionary, when loaded
    std::optional<DictionaryWords> EditWordList;  // the dictionary open in the editor
    std::int32_t ActiveDictionaryId = 0;          // -1: no active dictionary
    std::string ActiveDictionaryName;             // code page 1251
    std::string ActiveDictionaryFile;             // stored relative path, code page 1251
    std::int32_t UnsavedWordCount = 0;
    bool DictionaryModeOn = false;

    // Typing aids.
    velaris::PunctuationTable PunctuationTable;
    velaris::KeyTable KeyTable;
    bool CapitalizeNext = false;
    bool WordAfterOpeningSign = false;
};

// At close: the active word list when it has unsaved words, then the catalogue (the active
// dictionary becomes the next start's default); an empty catalogue is not written.
void SaveDictionariesOnClose(SharedState& state);

}  // namespace velaris
