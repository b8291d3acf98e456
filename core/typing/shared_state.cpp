/*
 * Keeps the active word list, the words given by the add-word key and the catalogue in step when
 * they are written. AddWordToActiveList records each added word with its file, and SaveEditedWords
 * later folds those records into the editor's list of that file, writes it and drops them.
 * SaveDictionariesOnClose writes the active list and then the catalogue at close.
 * CanSaveActiveWords gates every write of WordList over its file.
 */
#include "core/typing/shared_state.h"

#include "core/dictionary/word_file.h"

namespace velaris {

bool CanSaveActiveWords(const SharedState& state) {
    return state.WordList && !state.ActiveDictionaryFile.empty() && !state.ActiveWordFileUnread;
}

bool SaveEditedWords(SharedState& state, DictionaryWords& edited, const std::string& file) {
    auto& added = state.WordsAddedByKey;
    bool tookIn = false;
    for (const SharedState::AddedWord& a : added) {
        // Add is called before the `||`, so every recorded word is added even once tookIn is
        // already true; the same order makes SaveWordFile run every time.
        if (a.file == file) tookIn = edited.Add(a.word) || tookIn;
    }
    tookIn = SaveWordFile(state.ProgramDir, edited, file) || tookIn;
    // The records are now in `edited` and in the file; kept, they would be added again on the next
    // save of that file.
    std::erase_if(added, [&](const SharedState::AddedWord& a) { return a.file == file; });
    if (file == state.ActiveDictionaryFile && CanSaveActiveWords(state)) {
        state.WordList = edited;
        state.WordList->SetMode(WordListMode::Sorted);
        // WordList now matches the file, so the close has nothing of it left to write.
        state.UnsavedWordCount = 0;
    }
    return tookIn;
}

int WriteCatalog(SharedState& state, DictionaryCatalog catalog, int defaultPosition) {
    const int position =
        WriteDictionaryCatalog(state.ProgramDir, catalog, defaultPosition, state.CatalogAsRead);
    state.DictionaryCatalog = std::move(catalog);
    return position;
}

void AddWordToActiveList(SharedState& state, const std::string& word) {
    state.WordList->Add(word);
    state.WordsAddedByKey.push_back({state.ActiveDictionaryFile, word});
    if (state.WordList->mode() == WordListMode::Plain) state.WordList->SortOnce();
    ++state.UnsavedWordCount;
}

void SaveDictionariesOnClose(SharedState& state) {
    // Nothing is written while the active file was never read, even with unsaved words.
    if (state.UnsavedWordCount > 0 && CanSaveActiveWords(state)) {
        SaveWordFile(state.ProgramDir, *state.WordList, state.ActiveDictionaryFile);
        state.UnsavedWordCount = 0;
    }
    if (!state.DictionaryCatalog.empty() &&
        CatalogChanged(state.DictionaryCatalog, state.ActiveDictionaryId, state.CatalogAsRead)) {
        WriteCatalog(state, state.DictionaryCatalog, state.ActiveDictionaryId);
    }
}

}  // namespace velaris
