/*
 * Adapts the main window to the callback bundles its dialogs take, and connects the window's three
 * dialog-opening signals. SettingsWindowOf and DictionaryWindowOf capture references, so no bundle
 * may outlive the window or ActiveDictionary it was made from. Each connection uses the window as
 * its context, so it ends when the window is destroyed.
 */
#include "app/window_links.h"

#include <QPointer>

#include "dialogs/t_about_box.h"

namespace velaris {

SettingsWindow SettingsWindowOf(TForm1& window) {
    return {[&window](const ProgramSettings& settings) {
                return window.ApplySettings(settings, TForm1::SettingsSource::Dialog);
            },
            [&window](bool keyboard, bool sound) { window.ApplySwitches(keyboard, sound); },
            [&window](const FontChoice& font) { window.SetTextFont(font); },
            [&window](const FontChoice& font) { window.SetListFont(font); },
            [&window] { window.close(); },
            [&window](const ProgramOptions& options) { window.ApplyOptions(options); },
            [&window] { return window.SpellingInstalled(); }};
}

DictionaryWindow DictionaryWindowOf(TForm1& window) {
    ActiveDictionary& dictionary = window.Dictionaries();
    return {[&dictionary] { dictionary.SaveAddedWords(); }, [&dictionary] { dictionary.Close(); },
            [&dictionary](std::int32_t number) { return dictionary.Open(number); },
            [&dictionary](std::int32_t ticked) { dictionary.ShowItems(ticked); }};
}

void JoinDialogs(TForm1& window, const std::filesystem::path& programDir, Dialogs& dialogs,
                 Desktop& desktop) {
    // A new box each time; closing one only hides it, and the window owns it until the end.
    QObject::connect(&window, &TForm1::OpenAboutBox, &window,
                     [&] { (new TAboutBox(desktop, &window))->show(); });
    // programDir is copied into the lambda because the caller's reference may be gone when the
    // signal fires. Dialogs and desktop are captured by reference, so they must live as long as
    // the window.
    QObject::connect(&window, &TForm1::OpenSettings, &window, [&, programDir] {
        (new TFormParams(programDir, dialogs, desktop, SettingsWindowOf(window), &window))->show();
    });
    // A new dictionary editor each time, but never two at once: they would edit one catalogue.
    QObject::connect(&window, &TForm1::OpenDictionaryEditor, &window, [&] {
        // Only a direct child named "Form_Clovari" counts as the open editor. WA_DeleteOnClose
        // below removes it when it closes, so the next signal builds a fresh one.
        auto* editor = window.findChild<TForm_Clovari*>("Form_Clovari", Qt::FindDirectChildrenOnly);
        if (!editor) {
            editor = new TForm_Clovari(window.State(), dialogs, desktop, DictionaryWindowOf(window),
                                       &window);
            editor->setAttribute(Qt::WA_DeleteOnClose);
        }
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}

}  // namespace velaris
