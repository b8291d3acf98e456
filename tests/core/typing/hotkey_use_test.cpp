#include "core/typing/hotkey_use.h"

#include <gtest/gtest.h>

namespace velaris {
namespace {

// F3 given to the take-first key: the find commands' F3 gives way and says to which key.
TEST(HotkeyUsing, NamesTheTakeFirstKeyToo) {
    SharedState state;
    state.KeyToList = 40;
    state.KeySelectWord = 13;
    state.KeyExitList = 27;
    state.KeyAddWord = 116;
    state.KeyToggleDictionary = 119;
    EXPECT_EQ(HotkeyUsing(state, 9), "клавиша «Взять первое слово»");  // Tab, by default
    EXPECT_EQ(HotkeyUsing(state, 114), std::nullopt);
    state.KeyTakeFirst = 114;
    EXPECT_EQ(HotkeyUsing(state, 114), "клавиша «Взять первое слово»");
    EXPECT_EQ(HotkeyUsing(state, 9), std::nullopt);
    EXPECT_EQ(HotkeyUsing(state, 119), "клавиша включения словаря");
    state.KeyTakeFirst = 0;  // a name that is no key
    EXPECT_EQ(HotkeyUsing(state, 0), std::nullopt);
}

}  // namespace
}  // namespace velaris
