#pragma once
// The state the main window shares with its dialogs, under the names every part of the program
// uses. One instance, owned by the main window and passed by reference.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dictionary/dictionary_catalog.h"
#include "core/dictionary/dictionary_learning.h"
#include "core/dictionary/dictionary_words.h"
#include "core/files/document_file.h"
#include "core/files/program_lock.h"
#include "core/settings/key_table.h"
#include "core/typing/punctuation.h"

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
    // Held while this copy runs; says whether another copy uses the same folder.
    std::unique_ptr<ProgramFolderLock> FolderLock;

    // Dictionaries.
    velaris::DictionaryCatalog DictionaryCatalog;
    // The catalogue file as this copy last read or wrote it: a write keeps what other copies of
    // the program wrote since, and a close writes only what this copy changed.
    CatalogOrigin CatalogAsRead;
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
    // Ranked candidates: the active dictionary's ranking (present with WordList), whether the
    // popup ranks at all, the list positions the first page ranked (later pages pass over them),
    // and the keys saved since the start.
    std::optional<DictionaryLearning> Learning;
    bool RankByUse = true;
    std::vector<std::size_t> RankedShown;
    KeystrokeTally Keystrokes;

    // Hotkeys: Windows virtual-key codes, 0 for none.
    std::uint16_t KeyToList = 0;
    std::uint16_t KeyExitList = 0;
    std::uint16_t KeyAddWord = 0;
    std::uint16_t KeyToggleDictionary = 0;
    std::uint16_t KeySelectWord = 0;
    // The program's own: takes the popup's first word from the text (Tab unless set otherwise).
    std::uint16_t KeyTakeFirst = 9;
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

// What the add-word key does with a word (1251): into WordList, remembered among the words added
// by key (saved with the list, merged with other copies' words); the caller has made sure that
// CanSaveActiveWords holds.
void AddWordToActiveList(SharedState& state, const std::string& word);

// At close: the active word list when it has unsaved words, then the catalogue when this copy
// changed it (the active dictionary becomes the next start's default); an empty catalogue is not
// written. Both merge with what other copies of the program saved meanwhile.
void SaveDictionariesOnClose(SharedState& state);

// The dictionary editor's list of `file` written to it, with the words the add-word key gave the
// same file meanwhile, merged with what other copies saved there. When `file` is the active one,
// WordList becomes the saved list and has no unsaved words left: neither side's later save drops
// the other's words. True when `edited` took in words that were not in it.
bool SaveEditedWords(SharedState& state, DictionaryWords& edited, const std::string& file);

// The catalogue written with `defaultPosition` as the default, merged as WriteDictionaryCatalog
// says; DictionaryCatalog then holds what was written. Returns the default's position there.
int WriteCatalog(SharedState& state, DictionaryCatalog catalog, int defaultPosition);

}  // namespace velaris
