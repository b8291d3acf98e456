// The main window's controls, menus and tool bar, as the user sees them.
#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "editor/client_area.h"
#include "editor/completion_popup.h"
#include "editor/document_session.h"
#include "editor/t_form1.h"
#include "editor/text_area.h"
#include "editor/tool_icons.h"
#include "editor/typist_figures.h"
#include "platform/application.h"

namespace velaris {
namespace {

// Where a tool button's picture comes from.
enum class Picture { Theme, Own };

}  // namespace

void TForm1::BuildWindow() {
    setObjectName("TForm1");
    resize(682, 438 + 44 + 19 + 24);
    QFont formFont = font();
    formFont.setPointSize(8);
    setFont(formFont);

    auto* client = new ClientArea(this);
    client->setObjectName("ClientArea");

    Memo1 = new velaris::TextArea(client);
    Memo1->UndoneOrRedone = [this] { pipeline_->TextReplacedByUndo(); };
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QString::fromUtf8("Текст документа"));
    Memo1->verticalScrollBar()->setAccessibleName(QString::fromUtf8("Прокрутка текста"));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(palette);
    caret_ = CaretModel(Memo1);

    // The on-screen keyboard's bar under the text area, shown by the stored switch.
    sPanel1 = new QFrame(client);
    sPanel1->setObjectName("sPanel1");
    sPanel1->setFixedHeight(204);
    sPanel1->hide();
    PanelVirtualKlava = new OnScreenKeyboard(*this, sPanel1);
    auto* keyboardLayout = new QVBoxLayout(sPanel1);
    keyboardLayout->setContentsMargins(0, 0, 0, 0);
    keyboardLayout->addWidget(PanelVirtualKlava);
    client->SetParts(Memo1, sPanel1);
    client_ = client;

    // The popup belongs to the window, not to the text area, and floats over it.
    ListBox1 = new CompletionPopup(state_, Memo1, caret_, client);
    pipeline_ = new KeyPipeline(state_, Memo1, caret_, ListBox1, *this, this);
    ListBox1->SpaceAfterWord = [this](int position) {
        pipeline_->ExpectSpaceAt(position);
        ShowSavedKeystrokes();
    };
    for (QScrollBar* bar : {Memo1->verticalScrollBar(), Memo1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { pipeline_->PopupFollowsCaret(); });

    document_ = new DocumentSession(state_, Memo1, dialogs_, this);
    connect(document_, &DocumentSession::TitleChanged, this, &QWidget::setWindowTitle);
    connect(document_, &DocumentSession::Replaced, this, [this] { pipeline_->DocumentReplaced(); });
    connect(document_, &DocumentSession::EncodingChanged, this, &TForm1::ShowEncoding);
    connect(document_, &DocumentSession::AutosaveEnded, this, &TForm1::ShowAutosaveOutcome);
    connect(document_, &DocumentSession::Notice, this,
            [this](const QString& text) { Notice(NoticeKind::Document, text); });

    setCentralWidget(client);

    sStatusBar1 = new QStatusBar(this);
    sStatusBar1->setObjectName("sStatusBar1");
    sStatusBar1->setSizeGripEnabled(true);
    sStatusBar1->findChild<QSizeGrip*>()->setAccessibleName(QString::fromUtf8("Размер окна"));
    // The Parts' three panels, then the document's encoding and a notice that comes and goes.
    const int widths[kPanelCount] = {165, 200, 50, 90, 50, 190, 200};
    for (int i = 0; i < kPanelCount; ++i) {
        panels_[i] = new QLabel(sStatusBar1);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        sStatusBar1->addWidget(panels_[i]);
    }
    panels_[kNoticePanel]->hide();
    TimerNotice = new QTimer(this);
    TimerNotice->setObjectName("TimerNotice");
    TimerNotice->setSingleShot(true);
    TimerNotice->setInterval(30000);
    connect(TimerNotice, &QTimer::timeout, this, [this] { Notice(noticeKind_, {}); });
    setStatusBar(sStatusBar1);
    figures_ = new TypistFigures(
        Memo1->document(), [this](const QString& text) { SetPanel(kFiguresPanel, text); }, this);

    TimerSave = new QTimer(this);
    TimerSave->setObjectName("TimerSave");
    connect(TimerSave, &QTimer::timeout, this, &TForm1::TimerSaveTimer);

    BuildMenus();
    BuildFindBar();
    BuildToolBar();
    BuildRecentMenu();
    // Wide enough for every tool button, so none hides behind the overflow arrow.
    resize(std::max(width(), sToolBar1->sizeHint().width() + 8), height());
}

void TForm1::BuildMenus() {
    menuBar()->setObjectName("MainMenu1");
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        std::function<void()> handler;  // empty: the command is not part of the program yet
        const char* hint = nullptr;
    };
    auto addMenu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(name);
        menu->setToolTipsVisible(true);
        return menu;
    };
    auto addItems = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(item.name);
            action->setShortcut(item.shortcut);
            if (item.hint) {
                // A tooltip, not a status tip: the status bar's panels must stay in view.
                action->setToolTip(QString::fromUtf8(item.hint));
            }
            if (item.handler) {
                connect(action, &QAction::triggered, this, Reported(item.handler));
            } else if (std::strcmp(item.name, "N6") == 0) {
                // The divider, drawn as one: a separator's text would be drawn beside the line.
                action->setSeparator(true);
                action->setText(QString());
            } else {
                action->setEnabled(false);
            }
        }
    };

    addItems(addMenu("N1", "&Файл"),
             {{"N2", "&Создать", QKeySequence("Ctrl+N"), [this] { N2Click(); },
               "Для создания чистого документа"},
              {"N3", "&Открыть...", QKeySequence("Ctrl+O"), [this] { N3Click(); }},
              {"N4", "Со&хранить", QKeySequence("Ctrl+S"), [this] { N4Click(); }},
              {"N5", "Сохранить &как...", QKeySequence("Ctrl+Shift+S"), [this] { N5Click(); }},
              {"N22", "&Печать...", QKeySequence("Ctrl+P"), [this] { N22Click(); }},
              {"NPreview", "П&редварительный просмотр…", {}, [this] { NPreviewClick(); }},
              {"N24", "Пара&метры страницы…", {}, [this] { N24Click(); }},
              {"N26", "В&ыход", {}, [this] { N26Click(); }}});
    QMenu* view = addMenu("N25", "&Вид");
    addItems(view,
             {{"NVirtualKLAVA", "&Виртуальная клавиатура", {}, [this] { NVirtualKLAVAClick(); }},
              {"NZbykKLAVA", "&Звуковая клавиатура ", {}, [this] { NZbykKLAVAClick(); }}});
    NVirtualKLAVA = view->findChild<QAction*>("NVirtualKLAVA");
    NZbykKLAVA = view->findChild<QAction*>("NZbykKLAVA");
    NVirtualKLAVA->setCheckable(true);
    NZbykKLAVA->setCheckable(true);
    addItems(addMenu("N7", "&Правка"),
             {{"N8", "&Отменить", QKeySequence("Ctrl+Z"), [this] { N8Click(); }},
              {"NRedo", "&Повторить", QKeySequence("Ctrl+Y"), [this] { NRedoClick(); }},
              {"N6", "-----------------", {}, {}},
              {"N9", "&Вырезать", QKeySequence("Ctrl+X"), [this] { N9Click(); }},
              {"N10", "&Копировать", QKeySequence("Ctrl+C"), [this] { N10Click(); }},
              {"N11", "Вст&авить", QKeySequence("Ctrl+V"), [this] { N11Click(); }},
              {"N12", "В&ыделить всё", QKeySequence("Ctrl+A"), [this] { N12Click(); }},
              {"NFind", "&Найти и заменить…", QKeySequence("Ctrl+H"), [this] { NFindClick(); }},
              {"NFindNext", "Найти &далее", QKeySequence("F3"), [this] { NFindNextClick(); }},
              {"NFindPrevious", "Найти &ранее", QKeySequence("Shift+F3"),
               [this] { NFindPreviousClick(); }}});
    // Redo as both desktop conventions have it, and only when there is something to redo.
    QAction* redo = menuBar()->findChild<QAction*>("NRedo");
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    redo->setEnabled(false);
    connect(Memo1, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    addItems(addMenu("N13", "Фор&мат"),
             {{"N14", "&Шрифт", QKeySequence("Ctrl+F"), [this] { N14Click(); }}});
    QMenu* service = addMenu("N15", "С&ервис");
    N16 = service->addMenu(QString::fromUtf8("&Словарь"));
    N16->setObjectName("N16");
    addItems(service,
             {{"N17", "&Редактор словарей", QKeySequence(Qt::Key_F6), [this] { N17Click(); }},
              {"N18", "&Включить словарь", QKeySequence(Qt::Key_F8),
               [this] {
                   // The item checks itself when triggered; the mode decides, whatever the
                   // command's way out.
                   const struct Sync {
                       TForm1* form;
                       ~Sync() { form->N18->setChecked(form->state_.DictionaryModeOn); }
                   } sync{this};
                   N18Click();
               }},
              {"NLearnText",
               "&Учиться на тексте…",
               {},
               [this] { NLearnTextClick(); },
               "Подсказка запоминает слова текстового файла и их порядок"},
              {"NForget",
               "&Забыть выученное",
               {},
               [this] { NForgetClick(); },
               "Подсказка забывает, какие слова и после каких вы набирали"},
              {"N23", "&Параметры", QKeySequence(Qt::Key_F9), [this] { emit OpenSettings(); }}});
    N18 = service->findChild<QAction*>("N18");
    N18->setCheckable(true);  // its check mark tells whether the mode is on
    addItems(addMenu("N19", "&Справка"),
             {{"N20", "&Содержание", QKeySequence(Qt::Key_F1), [this] { N20Click(); }},
              {"N21", "&О программе", {}, [this] { N21Click(); }}});
    // The arrow that a narrow window shows for the menus that do not fit.
    if (auto* more = menuBar()->findChild<QToolButton*>("qt_menubar_ext_button")) {
        more->setAccessibleName(QString::fromUtf8("Другие меню"));
    }
}

void TForm1::BuildToolBar() {
    sToolBar1 = addToolBar(QString::fromUtf8("Панель инструментов"));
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
        QToolButton** keep = nullptr;  // the window's own pointer to the button, when it has one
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
        {"BSound", "Включить звуковую клавиатуру", "NZbykKLAVA", "audio-volume-high",
         Picture::Theme, false, &BSound},
        {"BNotSound", "Выключить звуковую клавиатуру", "NZbykKLAVA", "audio-volume-muted",
         Picture::Theme, false, &BNotSound},
        {"BVirtualKlava", "Включить виртуальную клавиатуру", "NVirtualKLAVA", "keyboard",
         Picture::Own, false, &BVirtualKlava},
        {"BNotVirtualKlava", "Выключить виртуальную клавиатуру", "NVirtualKLAVA", "keyboard-off",
         Picture::Own, false, &BNotVirtualKlava},
        {"BClovar", "Включить словарь", "N18", "word-suggestions", Picture::Own, false, &BClovar},
        {"BNotClovar", "Выключить словарь", "N18", "word-suggestions-off", Picture::Own, true,
         &BNotClovar},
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
        QAction* item = menuBar()->findChild<QAction*>(b.menuItem);
        connect(button, &QToolButton::clicked, item, &QAction::trigger);
        button->setEnabled(item->isEnabled());
        sToolBar1->addWidget(button);
        if (b.separatorAfter) sToolBar1->addSeparator();
        if (b.keep) *b.keep = button;
    }
    if (auto* more = sToolBar1->findChild<QToolButton*>("qt_toolbar_ext_button")) {
        more->setAccessibleName(QString::fromUtf8("Другие кнопки"));
    }
}

}  // namespace velaris
