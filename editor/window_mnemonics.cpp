/*
 * Places Alt+letter mnemonics on the main window's menus. Place converts captions to CP1251 bytes,
 * keeping aside characters that do not fit, lets PlaceMnemonics move the '&' marks, converts back,
 * and sets only the texts that changed. Menu titles first keep their caption as built in a
 * property, so the mark is placed from that caption each time. ControlMnemonicKeys gathers the
 * keys already used by the window's buddy labels and buttons, which a caller can pass as the
 * titles' reserved keys.
 */
#include "editor/window_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "core/keyboard/menu_mnemonics.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

// A title's caption as built, so that a mark moved off a reserved key comes back when the key
// is free again.
constexpr char kBuiltTitle[] = "builtTitle";

void Place(const QList<QAction*>& actions, const std::vector<std::uint16_t>& reserved,
           bool titles) {
    QList<QAction*> items;
    std::vector<std::string> captions;
    std::vector<QStringList> displaced;
    for (QAction* action : actions) {
        // Separators and empty captions take no mnemonic and are left out of the placement.
        if (action->isSeparator() || action->text().isEmpty()) continue;
        // The built caption is stored only the first time, so later passes start from it rather
        // than from a text whose mark was moved.
        if (titles && !action->property(kBuiltTitle).isValid()) {
            action->setProperty(kBuiltTitle, action->text());
        }
        Cp1251Text text =
            ToCp1251(titles ? action->property(kBuiltTitle).toString() : action->text());
        items << action;
        captions.push_back(std::move(text.bytes));
        displaced.push_back(text.displaced);
    }
    const std::vector<std::string> placed = PlaceMnemonics(captions, reserved);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString text = FromCp1251(placed[std::size_t(i)], displaced[std::size_t(i)]);
        // Setting only changed texts avoids needless action updates.
        if (items[i]->text() != text) items[i]->setText(text);
    }
}

}  // namespace

void PlaceWindowMnemonics(QMenuBar* bar, const std::vector<std::uint16_t>& reserved) {
    Place(bar->actions(), reserved, true);
    for (QAction* title : bar->actions()) {
        // Only each title's direct items are placed, with no reserved keys; submenus inside them
        // are not visited.
        if (title->menu()) Place(title->menu()->actions(), {}, false);
    }
}

std::vector<std::uint16_t> ControlMnemonicKeys(const QWidget* window) {
    std::vector<std::uint16_t> keys;
    const auto add = [&keys](const QString& text) {
        if (const std::uint16_t key = MnemonicKey(ToCp1251(text).bytes)) keys.push_back(key);
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // A label's mnemonic moves focus to its buddy, so only labels with a buddy reserve a key.
        if (label->buddy()) add(label->text());
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        add(button->text());
    }
    return keys;
}

}  // namespace velaris
