// Start-up: the splash for its five seconds, then the main window until it closes.
#include <unistd.h>

#include <QDir>
#include <filesystem>

#include "dialogs/t_about_box.h"
#include "dialogs/t_form_params.h"
#include "dialogs/t_logo.h"
#include "editor/t_form1.h"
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
    // A new box each time; closing one only hides it, and the window owns it until the end.
    QObject::connect(&window, &velaris::TForm1::OpenAboutBox, &window,
                     [&] { (new velaris::TAboutBox(desktop, &window))->show(); });
    // A new settings dialog each time; it reaches the window only through these.
    QObject::connect(&window, &velaris::TForm1::OpenSettings, &window, [&] {
        velaris::SettingsWindow target{
            [&](const velaris::ProgramSettings& settings) {
                return window.ApplySettings(settings, velaris::TForm1::SettingsSource::Dialog);
            },
            [&](bool keyboard, bool sound) { window.ApplySwitches(keyboard, sound); },
            [&](const velaris::FontChoice& font) { window.SetTextFont(font); },
            [&](const velaris::FontChoice& font) { window.SetListFont(font); },
            [&] { window.close(); }};
        (new velaris::TFormParams(programDir, dialogs, desktop, std::move(target), &window))
            ->show();
    });
    window.show();
    return app.exec();
}
