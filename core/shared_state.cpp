#include "core/shared_state.h"

#include "core/word_file.h"

namespace velaris {

void SaveDictionariesOnClose(SharedState& state) {
    if (state.UnsavedWordCount > 0 && state.WordList) {
        SaveWordFile(state.ProgramDir, *state.WordList, state.ActiveDictionaryFile);
        state.UnsavedWordCount = 0;
    }
    if (!state.DictionaryCatalog.empty()) {
        WriteDictionaryCatalog(state.ProgramDir, state.DictionaryCatalog, state.ActiveDictionaryId);
    }
}

}  // namespace velaris
