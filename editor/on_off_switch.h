#pragma once
// A switch the window shows three ways at once: its menu item's check mark and a pair of tool
// buttons, of which the one that would repeat the current state is disabled.

#include <QAction>
#include <QToolButton>

namespace velaris {

struct OnOffSwitch {
    QAction* item = nullptr;
    QToolButton* on = nullptr;
    QToolButton* off = nullptr;

    void Show(bool state) const {
        item->setChecked(state);
        on->setEnabled(!state);
        off->setEnabled(state);
    }
    // Read from the buttons: a checkable item has already changed its mark when its command runs.
    bool IsOn() const { return off->isEnabled(); }
};

}  // namespace velaris
