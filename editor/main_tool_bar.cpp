#include "editor/main_tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "editor/tool_icons.h"

namespace velaris {
namespace {

// Where a tool button's picture comes from.
enum class Picture { Theme, Own };

}  // namespace

QToolBar* AddMainToolBar(QMainWindow* window) {
    QToolBar* sToolBar1 = window->addToolBar(QString::fromUtf8("Панель инструментов"));
    sToolBar1->setObjectName("sToolBar1");
    sToolBar1->setIconSize(QSize(32, 32));
    sToolBar1->setMovable(false);
    sToolBar1->setFixedHeight(44);

    struct Button {
        const char* name;
        const char* hint;
        const char* menuItem;  // the menu item whose command the button shares
        const char* icon;      // a theme's icon name, or one of the program's own pictures
        Picture picture = Picture::Theme;
        bool separatorAfter = false;
    };
    // The keyboard's and the dictionary's switches and Save as have pictures of the program's
    // own: themes have none for the dictionary or for a keyboard switched off, and often give
    // Save as the very picture of Save.
    const Button buttons[] = {
        {"BCut", "Вырезать", "N9", "edit-cut"},
        {"BPaste", "Вставить", "N11", "edit-paste"},
        {"BCopy", "Копировать", "N10", "edit-copy"},
        {"BSelestAll", "Выделить всё", "N12", "edit-select-all", Picture::Theme, true},
        {"BNewDoc", "Новый документ", "N2", "document-new"},
        {"BOpenDoc", "Открыть", "N3", "document-open"},
        {"BSave", "Сохранить", "N4", "document-save"},
        {"BSaveAs", "Сохранить как...", "N5", "document-save-as", Picture::Own},
        {"BPrint", "Печать", "N22", "document-print", Picture::Theme, true},
        {"BSound", "Включить звуковую клавиатуру", "NZbykKLAVA", "audio-volume-high"},
        {"BNotSound", "Выключить звуковую клавиатуру", "NZbykKLAVA", "audio-volume-muted"},
        {"BVirtualKlava", "Включить виртуальную клавиатуру", "NVirtualKLAVA", "keyboard",
         Picture::Own},
        {"BNotVirtualKlava", "Выключить виртуальную клавиатуру", "NVirtualKLAVA", "keyboard-off",
         Picture::Own},
        {"BClovar", "Включить словарь", "N18", "word-suggestions", Picture::Own},
        {"BNotClovar", "Выключить словарь", "N18", "word-suggestions-off", Picture::Own, true},
        {"BConfig", "Параметры программы", "N23", "preferences-system"},
        {"BEditClovari", "Редактор словарей", "N17", "accessories-dictionary"},
        {"BHelp", "Справка", "N20", "help-contents", Picture::Theme, true},
        {"BExit", "Выход", "N26", "application-exit"},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(sToolBar1);
        button->setFocusPolicy(Qt::NoFocus);  // keys always belong to the text
        button->setObjectName(b.name);
        const QString hint = QString::fromUtf8(b.hint);
        button->setToolTip(hint);
        button->setAccessibleName(hint);  // a screen reader says what the picture shows
        const QString icon = QString::fromLatin1(b.icon);
        button->setIcon(b.picture == Picture::Own ? OwnToolIcon(icon) : ThemeToolIcon(icon));
        if (button->icon().isNull()) {
            // A desktop without the theme: the button says in words what it does.
            button->setText(hint);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        button->setAutoRaise(true);
        // Every button shares its item's command; one whose command is not part of the program
        // yet starts disabled, like its item, and comes alive with it.
        QAction* item = window->menuBar()->findChild<QAction*>(b.menuItem);
        QObject::connect(button, &QToolButton::clicked, item, &QAction::trigger);
        button->setEnabled(item->isEnabled());
        sToolBar1->addWidget(button);
        if (b.separatorAfter) sToolBar1->addSeparator();
    }
    if (auto* more = sToolBar1->findChild<QToolButton*>("qt_toolbar_ext_button")) {
        more->setAccessibleName(QString::fromUtf8("Другие кнопки"));
    }
    return sToolBar1;
}

}  // namespace velaris
