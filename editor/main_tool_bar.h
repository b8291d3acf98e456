#pragma once
// The main window's tool bar: one button per command that the menus already hold, each sharing
// its menu item's command and state, with a picture and a hint a screen reader says.

class QMainWindow;
class QToolBar;

namespace velaris {

// Built after the menus, whose items the buttons find by name.
QToolBar* AddMainToolBar(QMainWindow* window);

}  // namespace velaris
