#pragma once
// Which hotkey has a key (the settings file's five, the program's take-first key): a shortcut
// the program adds gives way to it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/typing/shared_state.h"

namespace velaris {

// The hotkey whose key is `code`, in words for a menu text (UTF-8, "клавиша добавления слова");
// nullopt when none has it. The key pipeline compares hotkeys by the key alone, so a key taken
// by one is taken with Shift and Ctrl too.
std::optional<std::string> HotkeyUsing(const SharedState& state, std::uint16_t code);

}  // namespace velaris
