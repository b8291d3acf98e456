#pragma once
// The main window's Alt+letter keys: mnemonics on the menu bar's titles and on the items of each
// menu, placed by core's PlaceMnemonics. Texts keep their words; only '&' moves.

#include <cstdint>
#include <vector>

class QMenuBar;
class QWidget;

namespace velaris {

// Titles clear of `reserved` keys and of each other; each menu's items clear of each other. A
// submenu's own items are left as they are (the dictionaries are named by the user, the recent
// files by their numbers).
void PlaceWindowMnemonics(QMenuBar* bar, const std::vector<std::uint16_t>& reserved);

// The keys of the mnemonics that `window`'s labels and buttons outside the menus have.
std::vector<std::uint16_t> ControlMnemonicKeys(const QWidget* window);

}  // namespace velaris
