#pragma once
// The dictionary whose words the popup offers: the "Словарь" submenu of the catalogue, loading
// a dictionary's words with their ranking, saving the words added to it, and dictionary mode,
// shown in the first two status panels, the menu item's check mark and its button pair.

#include <QObject>
#include <cstdint>
#include <string>

#include "core/settings/settings.h"
#include "core/typing/shared_state.h"
#include "editor/on_off_switch.h"

class QMenu;
class QWidget;

namespace velaris {

class CompletionPopup;
class Dialogs;
class StatusPanels;
class TypistLearning;

class ActiveDictionary : public QObject {
    Q_OBJECT

  public:
    struct Parts {
        QMenu* menu;  // the "Словарь" submenu, one item per catalogue entry
        OnOffSwitch modeSwitch;
        CompletionPopup* popup;
        TypistLearning* learning;
    };
    ActiveDictionary(SharedState& state, Dialogs& dialogs, StatusPanels& panels, Parts parts,
                     QWidget* window);

    // Dictionary mode as the stored switch has it; read at start only, since switching it from
    // a settings record later would drop the words in use.
    void ApplyStartState(const ProgramSettings& settings);
    // The submenu anew from the catalogue file; with `loadDefault` the default dictionary's
    // words are loaded as well.
    void RebuildMenu(bool loadDefault);
    // The submenu anew from the catalogue in memory, the item of `ticked` ticked.
    void ShowItems(std::int32_t ticked);
    // Words added with the add-word key go to their file now, and the ranking with them.
    void SaveAddedWords();
    // The added words saved, the list released, no dictionary active, dictionary mode off.
    void Close();
    // The catalogue entry `number` loaded and made active with its item ticked, dictionary mode
    // on; false (the error shown) when its words cannot be loaded.
    bool Open(std::int32_t number);
    // Dictionary mode on with the active dictionary's words, or off with them saved.
    void ToggleMode();
    // The submenu's item chosen: its dictionary becomes the active one.
    void Choose(QAction* chosen);
    // What the add-word key did: the word kept in the list, or none for want of a dictionary.
    void ShowWordAdded(bool kept);

  signals:
    // The typist agreed to load dictionaries in the dictionary editor.
    void EditorWanted();

  private:
    void SetMode(bool on);
    bool LoadWords(const std::string& fileName);
    const DictionaryEntry* CatalogEntry(std::int32_t number) const;
    void MakeActive(const DictionaryEntry& entry);
    void ShowActive(const char* prefix);
    void TickItem(std::int32_t number);
    void AskToLoadDictionaries(const QString& declined);

    SharedState& state_;
    Dialogs& dialogs_;
    StatusPanels& panels_;
    Parts parts_;
    QWidget* window_;
};

}  // namespace velaris
