#include "core/shared_state.h"

#include "core/word_file.h"

namespace velaris {

bool CanSaveActiveWords(const SharedState& state) {
    return state.WordList && !state.ActiveDictionaryFile.empty() && !state.ActiveWordFileUnread;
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
