// What the window keeps between runs in the program's own settings file: the documents opened or
// saved last (Файл → Последние файлы) and its own size and place.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "core/files/recent_files.h"
#include "editor/document_session.h"
#include "editor/t_form1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/program_options.h"
#include "platform/text_codec.h"

namespace velaris {

// The submenu goes into the File menu just before the print item N22. Each file the document
// session reports as used is remembered through the connection below. The menu is then filled from
// the settings file.
void TForm1::BuildRecentMenu() {
    QMenu* file = menuBar()->findChild<QMenu*>("N1");
    NRecent = new QMenu(U("Последние &файлы"), file);
    NRecent->setObjectName("NRecent");
    NRecent->setToolTipsVisible(true);
    file->insertMenu(menuBar()->findChild<QAction*>("N22"), NRecent);
    connect(document_, &DocumentSession::FileUsed, this, &TForm1::RememberRecentFile);
    ShowRecentFiles();
}

// The menu is rebuilt from the settings file on every call, so it always shows what is stored.
// Items are numbered 1, 2, … as their accelerators. A '&' in a file name is doubled so it is shown
// instead of marking an accelerator: "A&B.txt" becomes "&1 A&&B.txt". The full path goes in the
// tooltip.
void TForm1::ShowRecentFiles() {
    NRecent->clear();
    int number = 0;
    for (const std::string& path : ReadRecentFiles(state_.ProgramDir)) {
        const QString file = QString::fromStdString(path);
        QAction* item = NRecent->addAction(
            QString("&%1 %2").arg(++number).arg(QFileInfo(file).fileName().replace('&', "&&")));
        item->setObjectName(QString("NRecent%1").arg(number));
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, Reported([this, file] { OpenRecentFile(file); }));
    }
    // With no stored files the submenu stays visible but disabled.
    NRecent->setEnabled(number > 0);
}

// Read, add and write back, then redraw. The settings file is the one store of the list.
void TForm1::RememberRecentFile(const QString& file) {
    WriteRecentFiles(state_.ProgramDir,
                     WithRecentFile(ReadRecentFiles(state_.ProgramDir), file.toStdString()));
    ShowRecentFiles();
}

void TForm1::OpenRecentFile(const QString& file) {
    // A file gone from disk is dropped from the stored list and the menu before the user is told,
    // so the stale item never shows again.
    if (!QFileInfo::exists(file)) {
        WriteRecentFiles(state_.ProgramDir,
                         WithoutRecentFile(ReadRecentFiles(state_.ProgramDir), file.toStdString()));
        ShowRecentFiles();
        dialogs_.ShowMessage(this, MessageType::Information,
                             U("Файла «") + file + U("» больше нет: он убран из списка."),
                             MessageButtons::Ok);
        return;
    }
    document_->OpenNamed(file);
}

void TForm1::RestoreWindowGeometry() {
    const QByteArray geometry = ReadWindowGeometry(state_.ProgramDir);
    // Nothing stored, as on a first run, leaves the size set when the window was built.
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void TForm1::KeepWindowGeometry() {
    WriteWindowGeometry(state_.ProgramDir, saveGeometry());
}

}  // namespace velaris
