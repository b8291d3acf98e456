#pragma once
// The state the main window shares with its dialogs, under the names every part of the program
// uses. One instance, owned by the main window and passed by reference.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/dictionary_catalog.h"
#include "core/dictionary_words.h"
#include "core/document_file.h"
#include "core/key_table.h"
#include "core/punctuation.h"

namespace velaris {

// A caret as the text area shows it: characters before it in its line, and the line (a wrapped
// piece of a paragraph is a line of its own), both from 0.
struct CaretPosition {
    int column = 0;
    int line = 0;

    bool operator==(const CaretPosition&) const = default;
};

struct SharedState {
    std::filesystem::path ProgramDir;  // the program file's folder

    // Dictionaries.
    velaris::DictionaryCatalog DictionaryCatalog;
    std::optional<DictionaryWords> WordList;  // the active dictionary, when loaded
    std::int32_t ActiveDictionaryId = 0;      // -1: no active dictionary
    std::string ActiveDictionaryName;         // code page 1251
    std::string ActiveDictionaryFile;         // stored relative path, code page 1251
    std::int32_t UnsavedWordCount = 0;
    // The active word file could not be read: the list in memory must never replace it.
    bool ActiveWordFileUnread = false;
    bool DictionaryModeOn = false;
    // Every word the add-word key put into WordList, with the file it belongs to; the dictionary
    // editor takes them into its own list of that file before saving it.
    struct AddedWord {
        std::string file;
        std::string word;
    };
    std::vector<AddedWord> WordsAddedByKey;

    // Typing aids.
    velaris::PunctuationTable PunctuationTable;
    velaris::KeyTable KeyTable;
    bool CapitalizeNext = false;
    bool WordAfterOpeningSign = false;
    char PendingPunctuation = ' ';  // a space: none
    unsigned PendingGroup = 0;

    // Completion.
    bool CompletionArmed = false;
    std::string TypedPrefix;  // code page 1251
    std::size_t NextCandidateIndex = 0;
    CaretPosition SavedCaret;

    // Hotkeys: Windows virtual-key codes, 0 for none.
    std::uint16_t KeyToList = 0;
    std::uint16_t KeyExitList = 0;
    std::uint16_t KeyAddWord = 0;
    std::uint16_t KeyToggleDictionary = 0;
    std::uint16_t KeySelectWord = 0;
    std::string KeyOnOffName;  // the on/off key's name as stored, for the status texts

    // The document.
    std::string DocumentPath;  // UTF-8; shorter than 5 characters counts as no file
    bool DocumentSaved = true;
    velaris::DocumentEncoding DocumentEncoding = velaris::DocumentEncoding::Cp1251;

    // The on-screen keyboard's state (ShiftEngaged, CapsLockOn, EnglishLayout,
    // SavedRussianCaptions) is the keyboard's own: KeyboardCaptions.
};

// Whether WordList may be written to ActiveDictionaryFile: there is a list, a file to keep it in,
// and that file was read into it.
bool CanSaveActiveWords(const SharedState& state);

// At close: the active word list when it has unsaved words, then the catalogue (the active
// dictionary becomes the next start's default); an empty catalogue is not written.
void SaveDictionariesOnClose(SharedState& state);

// The dictionary editor's list of `file` written to it, with the words the add-word key gave the
// same file meanwhile. When `file` is the active one, WordList becomes the saved list and has no
// unsaved words left: neither side's later save drops the other's words.
void SaveEditedWords(SharedState& state, DictionaryWords& edited, const std::string& file);

}  // namespace velaris
