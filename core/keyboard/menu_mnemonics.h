#pragma once
// Alt+letter mnemonics of a menu's captions: one letter of each caption marked with '&', no two
// on the same key of the keyboard, none on a key kept for something else (a hotkey, the
// mnemonic of another control). Keys are physical, so Ф and A are one key. Captions are code
// page 1251; "&&" is a literal '&'.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velaris {

// The virtual-key code of the key that types the caption's mnemonic; 0 when it has none.
std::uint16_t MnemonicKey(std::string_view caption);

// Each caption with one mnemonic and its words unchanged: the letter it marks when that key is
// free, else the first free letter that begins a word, else the first free letter or digit;
// none when no key is left. Marks are kept before anything is moved, then earlier captions
// choose first.
std::vector<std::string> PlaceMnemonics(const std::vector<std::string>& captions,
                                        const std::vector<std::uint16_t>& reservedKeys);

}  // namespace velaris
