// Start-up: the splash for its five seconds, then the main window until it closes.
#include <unistd.h>

#include <filesystem>

#include "app/window_links.h"
#include "dialogs/t_logo.h"
#include "platform/application.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialogs.h"

namespace {

// The folder of the program file: settings, dictionaries and help pages live there.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    velaris::Application app(argc, argv);
    const std::filesystem::path programDir = ProgramFolder();
    velaris::QtDialogs dialogs;
    velaris::QtDesktop desktop(programDir);
    app.SetDialogs(&dialogs);

    velaris::TLogo splash(desktop);
    velaris::ShowSplashAndWait(splash);

    velaris::TForm1 window(programDir, dialogs, desktop);
    velaris::JoinDialogs(window, programDir, dialogs, desktop);
    window.show();
    return app.exec();
}
