/*
 * Shows the recent files list kept in the program folder as a menu, rebuilt whole from that list
 * each time it changes. DocumentSession's FileUsed signal puts the file into the list and rebuilds
 * the menu. Choosing an item opens the file, or takes it off the list and says so when it no
 * longer exists.
 */
#include "editor/recent_files_menu.h"

#include <QFileInfo>

#include "core/files/recent_files.h"
#include "editor/document_session.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/program_options.h"
#include "platform/text_codec.h"

namespace velaris {

RecentFilesMenu::RecentFilesMenu(const std::filesystem::path& programDir, Dialogs& dialogs,
                                 DocumentSession& document, QWidget* window, QWidget* parent)
    : QMenu(U("Последние &файлы"), parent),
      programDir_(programDir),
      dialogs_(dialogs),
      document_(document),
      window_(window) {
    setObjectName("NRecent");
    setToolTipsVisible(true);
    connect(&document_, &DocumentSession::FileUsed, this, &RecentFilesMenu::Remember);
    ShowFiles();
}

void RecentFilesMenu::ShowFiles() {
    clear();
    int number = 0;
    for (const std::string& path : ReadRecentFiles(programDir_)) {
        const QString file = QString::fromStdString(path);
        QAction* item = addAction(
            QString("&%1 %2").arg(++number).arg(QFileInfo(file).fileName().replace('&', "&&")));
        item->setObjectName(QString("NRecent%1").arg(number));
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, Reported([this, file] { Open(file); }));
    }
    // An empty list leaves the menu disabled.
    setEnabled(number > 0);
}

void RecentFilesMenu::Remember(const QString& file) {
    WriteRecentFiles(programDir_, WithRecentFile(ReadRecentFiles(programDir_), file.toStdString()));
    ShowFiles();
}

void RecentFilesMenu::Open(const QString& file) {
    // The missing file is dropped and the menu rebuilt before the message, so the list is already
    // right while it shows.
    if (!QFileInfo::exists(file)) {
        WriteRecentFiles(programDir_,
                         WithoutRecentFile(ReadRecentFiles(programDir_), file.toStdString()));
        ShowFiles();
        dialogs_.ShowMessage(window_, MessageType::Information,
                             U("Файла «") + file + U("» больше нет: он убран из списка."),
                             MessageButtons::Ok);
        return;
    }
    document_.OpenNamed(file);
}

}  // namespace velaris
