#pragma once
// The settings dialog: every setting of configP.ini for editing, on three pages. OK builds a new
// record from the controls, applies it to the running main window, writes the file and
// rebuilds the punctuation rules; the font buttons change the window's fonts at once. It knows
// the main window only through SettingsWindow, which the start-up joins to the window.

#include <QSet>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/settings/settings.h"
#include "dialogs/params_checks.h"
#include "platform/dialogs.h"
#include "platform/program_options.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace velaris {

class Desktop;

// What the dialog may do to the main window.
struct SettingsWindow {
    // Applies a record as the dialog's OK does; false when a hotkey is not in the key table.
    std::function<bool(const ProgramSettings&)> applySettings;
    // The keyboard and sound switches alone (what OK has applied before a bad period stops it).
    std::function<void(bool keyboard, bool sound)> applySwitches;
    std::function<void(const FontChoice&)> setTextFont;
    std::function<void(const FontChoice&)> setListFont;
    // The program's close path (its unsaved-changes question, then the end).
    std::function<void()> closeProgram;
    // The program's own options (the popup's order, learning, the take-first key…), at once.
    std::function<void(const ProgramOptions&)> applyOptions;
    // Whether the spelling dictionary is installed; without it the option is greyed.
    std::function<bool()> spellingInstalled;
};

class TFormParams : public QWidget {
  public:
    TFormParams(const std::filesystem::path& programDir, Dialogs& dialogs, Desktop& desktop,
                SettingsWindow window, QWidget* parent);

    void FormCreate();
    void BOKClick();
    void BCancelClick();
    void sButton2Click();
    void sButton1Click();
    void sButton3Click();
    void ChSaveDocClick();
    void FormKeyUp(std::uint16_t key);

    // The record OK would write now (steps 1 to 7).
    ProgramSettings RecordFromControls() const;
    // The program's own options OK would write now.
    ProgramOptions OptionsFromControls() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildPages();
    void ChooseFont(QLabel* sample, const std::function<void(const FontChoice&)>& apply);
    void ShowSample();
    void MarkHotkeyClashes();
    GroupTexts Groups() const;
    void LimitGroups();
    bool CheckControls();
    void MarkMissingLetters(QLabel* sample, QLabel* mark);

    std::filesystem::path programDir_;
    Dialogs& dialogs_;
    Desktop& desktop_;
    SettingsWindow window_;

    QTabWidget* sPageControl1 = nullptr;
    QCheckBox* ChClovar = nullptr;
    QComboBox* ComboOrder = nullptr;
    QCheckBox* ChLearn = nullptr;
    QCheckBox* ChTypographic = nullptr;
    QCheckBox* ChRowDigits = nullptr;
    QCheckBox* ChEnding = nullptr;
    QCheckBox* ChLayoutFix = nullptr;
    QCheckBox* ChSpelling = nullptr;
    QCheckBox* ChSound = nullptr;
    QCheckBox* ChVirtualKLAVA = nullptr;
    QCheckBox* ChSaveDoc = nullptr;
    QLabel* FontText = nullptr;
    QLabel* FontClovar = nullptr;
    QLabel* fontTextMark_ = nullptr;
    QLabel* fontClovarMark_ = nullptr;
    FontChoice fontTextChoice_;
    FontChoice fontClovarChoice_;
    QComboBox* PeriodSaveComboBox = nullptr;
    QLineEdit* edits_[5] = {};
    QLabel* sample_ = nullptr;
    // By their index in HotkeyNames: configP.ini's five in the record's order, then the
    // take-first key.
    QComboBox* hotkeys_[kAllHotkeys] = {};
    QString openedHotkeys_[kAllHotkeys];  // as the dialog opened with them
    QLabel* clashes_[kAllHotkeys] = {};
    QLabel* descriptions_[kAllHotkeys] = {};  // the Russian name of each box's key
    // Keys pressed in this dialog and not yet released: a release whose press went to another
    // window is not the dialog's key.
    QSet<int> keysPressedHere_;
};

}  // namespace velaris
