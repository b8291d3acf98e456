/*
 * Keeps the dictionary word lists in SharedState in step with their files when they are saved.
 * SaveEditedWords merges the add-word key's pending words into an editor's list before writing it.
 * SaveDictionariesOnClose writes the active list only when CanSaveActiveWords allows, then the
 * catalogue.
 */
#include "core/shared_state.h"

#include "core/word_file.h"

namespace velaris {

bool CanSaveActiveWords(const SharedState& state) {
    return state.WordList && !state.ActiveDictionaryFile.empty() && !state.ActiveWordFileUnread;
}

void SaveEditedWords(SharedState& state, DictionaryWords& edited, const std::string& file) {
    auto& added = state.WordsAddedByKey;
    for (const SharedState::AddedWord& a : added) {
        if (a.file == file) edited.Add(a.word);
    }
    SaveWordFile(state.ProgramDir, edited, file);
    // The pending words are erased only after the write returns, so if SaveWordFile throws they
    // stay listed.
    std::erase_if(added, [&](const SharedState::AddedWord& a) { return a.file == file; });
    if (file == state.ActiveDictionaryFile && CanSaveActiveWords(state)) {
        state.WordList = edited;
        state.WordList->SetMode(WordListMode::Sorted);
        state.UnsavedWordCount = 0;
    }
}

void SaveDictionariesOnClose(SharedState& state) {
    if (state.UnsavedWordCount > 0 && CanSaveActiveWords(state)) {
        SaveWordFile(state.ProgramDir, *state.WordList, state.ActiveDictionaryFile);
        state.UnsavedWordCount = 0;
    }
    if (!state.DictionaryCatalog.empty()) {
        WriteDictionaryCatalog(state.ProgramDir, state.DictionaryCatalog, state.ActiveDictionaryId);
    }
}

}  // namespace velaris
