// The main window as the user sees it: its controls and menus, and the wiring between its parts.
#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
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
#include "editor/find_bar.h"
#include "editor/main_tool_bar.h"
#include "editor/recent_files_menu.h"
#include "editor/t_form1.h"
#include "editor/text_area.h"
#include "platform/application.h"
#include "platform/text_codec.h"

namespace velaris {

// The order of steps matters. The text area and caret model come before the popup and the key
// pipeline, which both take them. The callbacks on Memo1 reach pipeline_ only when called later,
// after it exists. The menus and tool bar must exist before BuildParts, which looks up their
// actions and buttons by name.
void TForm1::BuildWindow() {
    setObjectName("TForm1");
    // A starting size of 682 by 525, widened at the end if the tool bar needs more room.
    resize(682, 438 + 44 + 19 + 24);
    QFont formFont = font();
    formFont.setPointSize(8);
    setFont(formFont);

    client_ = new ClientArea(this);
    client_->setObjectName("ClientArea");

    Memo1 = new velaris::TextArea(client_);
    Memo1->UndoneOrRedone = [this] { pipeline_->TextReplacedByUndo(); };
    Memo1->UndoOwnEdit = [this] { return pipeline_->UndoLayoutFix(); };
    // LayoutFixing works on the line's bytes in code page 1251. The column is therefore the byte
    // length of the block's text left of the position. For a block starting at 100 and a position
    // of 105, it is the bytes of its first five characters.
    Memo1->WordToKeepAt = [this](int position) {
        const QTextBlock block = Memo1->document()->findBlock(position);
        const Cp1251Text line = ToCp1251(block.text());
        const int column =
            static_cast<int>(ToCp1251(block.text().left(position - block.position())).bytes.size());
        return FromCp1251(LayoutFixing::WordToKeepAt(line.bytes, column));
    };
    Memo1->KeepWord = [this](const QString& word) { KeepLayoutWord(ToCp1251(word).bytes); };
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QString::fromUtf8("Текст документа"));
    Memo1->verticalScrollBar()->setAccessibleName(QString::fromUtf8("Прокрутка текста"));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(palette);
    // Built once Memo1 exists and before the popup and the pipeline, which are given it.
    caret_ = CaretModel(Memo1);

    // The on-screen keyboard's bar under the text area, shown by the stored switch.
    auto* sPanel1 = new QFrame(client_);
    sPanel1->setObjectName("sPanel1");
    // The bar has a fixed height of 204 and starts hidden.
    sPanel1->setFixedHeight(204);
    sPanel1->hide();
    PanelVirtualKlava = new OnScreenKeyboard(*this, sPanel1);
    auto* keyboardLayout = new QVBoxLayout(sPanel1);
    keyboardLayout->setContentsMargins(0, 0, 0, 0);
    keyboardLayout->addWidget(PanelVirtualKlava);
    client_->SetParts(Memo1, sPanel1);

    // The popup belongs to the window, not to the text area, and floats over it.
    ListBox1 = new CompletionPopup(state_, Memo1, caret_, client_);
    // The pipeline gets the popup, so ListBox1 must be built first.
    pipeline_ = new KeyPipeline(state_, Memo1, caret_, ListBox1, *this, this);
    // Scrolling moves the caret on screen without moving it in the text, so the popup is told to
    // follow it.
    for (QScrollBar* bar : {Memo1->verticalScrollBar(), Memo1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { pipeline_->PopupFollowsCaret(); });
    setCentralWidget(client_);

    sStatusBar1 = new StatusPanels(Memo1->document(), this);
    setStatusBar(sStatusBar1);
    // The session's signals drive the title, the pipeline's reset on a new document, the encoding
    // and autosave panels, and the notices.
    document_ = new DocumentSession(state_, Memo1, dialogs_, this);
    connect(document_, &DocumentSession::TitleChanged, this, &QWidget::setWindowTitle);
    connect(document_, &DocumentSession::Replaced, this, [this] { pipeline_->DocumentReplaced(); });
    connect(document_, &DocumentSession::EncodingChanged, this,
            [this] { sStatusBar1->ShowEncoding(state_.DocumentEncoding); });
    connect(document_, &DocumentSession::AutosaveEnded, sStatusBar1,
            &StatusPanels::ShowAutosaveOutcome);
    connect(document_, &DocumentSession::Notice, this,
            [this](const QString& text) { Notice(NoticeKind::Document, text); });
    // Only created and wired here; it does not run until started.
    TimerSave = new QTimer(this);
    TimerSave->setObjectName("TimerSave");
    connect(TimerSave, &QTimer::timeout, this, &TForm1::TimerSaveTimer);

    BuildMenus();
    BuildFindBar();
    const QToolBar* toolBar = AddMainToolBar(this);
    BuildParts();
    // Wide enough for every tool button, so none hides behind the overflow arrow.
    resize(std::max(width(), toolBar->sizeHint().width() + 8), height());
}

// The parts that own a menu item, a switch or a status panel, once the menus and the tool bar
// are there.
void TForm1::BuildParts() {
    // Looks up a menu action and its pair of on and off tool buttons by object name. findChild
    // gives null for a name that is not there.
    auto switchOf = [this](const char* item, const char* on, const char* off) {
        return OnOffSwitch{menuBar()->findChild<QAction*>(item), findChild<QToolButton*>(on),
                           findChild<QToolButton*>(off)};
    };
    keyboardSwitch_ = switchOf("NVirtualKLAVA", "BVirtualKlava", "BNotVirtualKlava");
    clicks_ = new KeyClicks(state_.ProgramDir, desktop_, *sStatusBar1,
                            switchOf("NZbykKLAVA", "BSound", "BNotSound"), this);
    learning_ = new TypistLearning(state_, dialogs_, *sStatusBar1, this);
    // Set only after learning_ exists, because the callback calls it.
    ListBox1->SpaceAfterWord = [this](int position) {
        pipeline_->ExpectSpaceAt(position);
        learning_->ShowSavedKeystrokes();
    };
    // The dictionary part gets the «Словарь» submenu N16, its on/off switch, the popup and the
    // learning part.
    dictionaries_ =
        new ActiveDictionary(state_, dialogs_, *sStatusBar1,
                             {menuBar()->findChild<QMenu*>("N16"),
                              switchOf("N18", "BClovar", "BNotClovar"), ListBox1, learning_},
                             this);
    connect(dictionaries_, &ActiveDictionary::EditorWanted, this, &TForm1::OpenDictionaryEditor);
    QMenu* file = menuBar()->findChild<QMenu*>("N1");
    // A second recent-files submenu, inserted before the print item N22 like the one that
    // BuildRecentMenu adds.
    file->insertMenu(menuBar()->findChild<QAction*>("N22"),
                     new RecentFilesMenu(state_.ProgramDir, dialogs_, *document_, this, file));
    BuildSpelling();
}

void TForm1::BuildFindBar() {
    FindBar1 = new FindBar(Memo1, client_);
    client_->SetFindBar(FindBar1);
    connect(FindBar1, &FindBar::Notice, this,
            [this](const QString& text) { Notice(NoticeKind::Search, text); });
    // A match selected is a caret put elsewhere by the user: nothing typed before still waits.
    connect(FindBar1, &FindBar::CaretMoved, this, [this] {
        pipeline_->CaretMovedByUser();
        ListBox1->HidePopup();
        state_.CompletionArmed = false;
    });
    QAction* find = menuBar()->findChild<QAction*>("NFind");
    // A divider between the clipboard commands and the search commands.
    menuBar()->findChild<QMenu*>("N7")->insertSeparator(find);
}

void TForm1::BuildMenus() {
    menuBar()->setObjectName("MainMenu1");
    // One menu command. An empty handler leaves the item disabled, except for N6. The hint
    // defaults to nullptr, which means no tooltip.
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
    // Each handler is wrapped by Reported before it is connected. N6 is found by its name and
    // turned into a real separator, whatever its caption.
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
    // The two keyboard switches show on or off through their check marks.
    for (QAction* item : view->actions()) item->setCheckable(true);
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
    // Replaces the single Ctrl+Y that addItems set, adding Ctrl+Shift+Z.
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    // Starts disabled; Memo1's redoAvailable turns it on and off from then on.
    redo->setEnabled(false);
    connect(Memo1, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    addItems(addMenu("N13", "Фор&мат"),
             {{"N14", "&Шрифт", QKeySequence("Ctrl+F"), [this] { N14Click(); }}});
    QMenu* service = addMenu("N15", "С&ервис");
    // Added before the other items, so «Словарь» heads the Service menu.
    service->addMenu(QString::fromUtf8("&Словарь"))->setObjectName("N16");
    addItems(service,
             {{"N17", "&Редактор словарей", QKeySequence(Qt::Key_F6), [this] { N17Click(); }},
              {"N18", "&Включить словарь", QKeySequence(Qt::Key_F8),
               [this] {
                   // The item checks itself when triggered; the mode decides, whatever the
                   // command's way out.
                   const struct Sync {
                       // The destructor runs on every way out of the lambda, whether N18Click
                       // returns early or throws. So the check mark always ends matching
                       // DictionaryModeOn, not the toggle Qt made on trigger.
                       TForm1* form;
                       ~Sync() {
                           form->menuBar()->findChild<QAction*>("N18")->setChecked(
                               form->state_.DictionaryModeOn);
                       }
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
              {"NSpelling",
               "Проверять &орфографию",
               {},
               [this] { NSpellingClick(); },
               "Слова, которых нет ни в словаре орфографии, ни в открытом словаре, подчёркиваются "
               "красной волнистой линией"},
              {"N23", "&Параметры", QKeySequence(Qt::Key_F9), [this] { emit OpenSettings(); }}});
    // Its check mark tells whether the mode is on.
    service->findChild<QAction*>("N18")->setCheckable(true);
    // The check mark tells whether spelling is checked.
    service->findChild<QAction*>("NSpelling")->setCheckable(true);
    addItems(addMenu("N19", "&Справка"),
             {{"N20", "&Содержание", QKeySequence(Qt::Key_F1), [this] { N20Click(); }},
              {"N21", "&О программе", {}, [this] { N21Click(); }}});
    // The arrow that a narrow window shows for the menus that do not fit.
    if (auto* more = menuBar()->findChild<QToolButton*>("qt_menubar_ext_button")) {
        more->setAccessibleName(QString::fromUtf8("Другие меню"));
    }
}

}  // namespace velaris
