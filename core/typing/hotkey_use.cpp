/*
 * Finds which of six hotkeys of the shared state holds a key code, and names it in Russian.
 */
#include "core/typing/hotkey_use.h"

namespace velaris {

std::optional<std::string> HotkeyUsing(const SharedState& state, std::uint16_t code) {
    // A code of 0 matches nothing, even a hotkey whose key is 0.
    if (code == 0) return std::nullopt;
    const struct {
        std::uint16_t key;
        const char* words;
    } hotkeys[] = {
        {state.KeyToList, "клавиша перехода к подсказке"},
        {state.KeySelectWord, "клавиша выбора слова"},
        {state.KeyExitList, "клавиша возврата к тексту"},
        {state.KeyAddWord, "клавиша добавления слова"},
        {state.KeyToggleDictionary, "клавиша включения словаря"},
        {state.KeyTakeFirst, "клавиша «Взять первое слово»"},
    };
    // When two hotkeys share a key, the first listed names it.
    for (const auto& hotkey : hotkeys) {
        if (hotkey.key == code) return hotkey.words;
    }
    return std::nullopt;
}

}  // namespace velaris
