// Start-up: the command line, the program folder, the splash for its five seconds, then the main
// window (with the file the command line named) until it closes.
#include <unistd.h>

#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "app/window_links.h"
#include "core/settings/program_folder.h"
#include "dialogs/t_logo.h"
#include "platform/application.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialogs.h"

namespace {

namespace fs = std::filesystem;

// The folder of the program file.
fs::path ProgramFileFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// The program folder: settings, dictionaries, sounds and help live there. An installed program
// takes what its user's folder lacks from the shared data it was installed with.
fs::path ProgramFolder(velaris::Dialogs& dialogs) {
    const fs::path programFileFolder = ProgramFileFolder();
    const velaris::ProgramFolderChoice choice = velaris::ChooseProgramFolder(
        programFileFolder,
        [](const fs::path& p) {
            std::error_code ec;
            return fs::exists(p, ec);
        },
        qEnvironmentVariable("XDG_DATA_HOME").toStdString(),
        qEnvironmentVariable("HOME").toStdString());
    if (!choice.portable) {
        try {
            velaris::SeedProgramFolder(velaris::SharedDataFolder(programFileFolder), choice.folder);
        } catch (const std::exception& e) {
            dialogs.ShowMessage(nullptr, velaris::MessageType::Error, QString::fromUtf8(e.what()),
                                velaris::MessageButtons::Ok);
        }
    }
    return choice.folder;
}

}  // namespace

int main(int argc, char** argv) {
    const velaris::CommandLine command =
        velaris::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action != velaris::CommandLine::Action::Run) {
        const bool wrong = command.action == velaris::CommandLine::Action::Wrong;
        std::fputs(command.message.c_str(), wrong ? stderr : stdout);
        return wrong ? 2 : 0;
    }
    velaris::Application app(argc, argv);
    velaris::QtDialogs dialogs;
    const std::filesystem::path programDir = ProgramFolder(dialogs);
    velaris::QtDesktop desktop(programDir);
    app.SetDialogs(&dialogs);

    velaris::TLogo splash(desktop);
    velaris::ShowSplashAndWait(splash);

    velaris::TForm1 window(programDir, dialogs, desktop);
    velaris::JoinDialogs(window, programDir, dialogs, desktop);
    window.RestoreWindowGeometry();
    window.show();
    if (!command.file.empty()) {
        // Opened as Open opens a file, once the window is up; an error is shown the same way.
        const QString file = QFileInfo(QFile::decodeName(command.file.c_str())).absoluteFilePath();
        QTimer::singleShot(0, &window,
                           velaris::Reported([&window, file] { window.OpenDocument(file); }));
    }
    return app.exec();
}
