#pragma once
// Файл → Последние файлы: the documents opened or saved last, as the program's own settings file
// keeps them, newest first; a file gone since is taken off the list when chosen.

#include <QMenu>
#include <filesystem>

namespace velaris {

class Dialogs;
class DocumentSession;

class RecentFilesMenu : public QMenu {
    Q_OBJECT

  public:
    RecentFilesMenu(const std::filesystem::path& programDir, Dialogs& dialogs,
                    DocumentSession& document, QWidget* window, QWidget* parent);

    void Remember(const QString& file);
    void Open(const QString& file);

  private:
    void ShowFiles();

    std::filesystem::path programDir_;
    Dialogs& dialogs_;
    DocumentSession& document_;
    QWidget* window_;  // the messages' owner
};

}  // namespace velaris
