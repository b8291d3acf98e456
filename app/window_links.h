#pragma once
// The dialogs' windows joined to the main window: each opens on the window's signal and reaches
// the window only through its public operations.

#include <filesystem>

#include "dialogs/t_form_clovari.h"
#include "dialogs/t_form_params.h"
#include "editor/t_form1.h"

namespace velaris {

SettingsWindow SettingsWindowOf(TForm1& window);
DictionaryWindow DictionaryWindowOf(TForm1& window);

// Connects the window's OpenAboutBox, OpenSettings and OpenDictionaryEditor.
void JoinDialogs(TForm1& window, const std::filesystem::path& programDir, Dialogs& dialogs,
                 Desktop& desktop);

}  // namespace velaris
