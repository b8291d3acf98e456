#pragma once
// The dictionary editor: adds dictionaries from text files, removes them from the catalogue,
// edits the words of one dictionary at a time and takes the tick of the one loaded by default.
// It works on the shared state and reaches the main window only through DictionaryWindow,
// which the start-up joins to the window.

#include <QSet>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/dictionary/dictionary_words.h"
#include "core/typing/shared_state.h"
#include "platform/dialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace velaris {

class Desktop;
class WordListModel;

// What the editor may do to the main window.
struct DictionaryWindow {
    // Words added with the add-word key go to their file now.
    std::function<void()> saveAddedWords;
    // Saves the active dictionary's added words, releases its list, switches dictionary mode off.
    std::function<void()> closeActiveDictionary;
    // Loads catalogue entry `number`, makes it the active one and switches the mode on.
    std::function<bool(std::int32_t number)> openDictionary;
    // The dictionary menu anew from the catalogue in memory, the item of `ticked` ticked.
    std::function<void(std::int32_t ticked)> showDictionaryItems;
};

class TForm_Clovari : public QWidget {
    Q_OBJECT

  public:
    TForm_Clovari(SharedState& state, Dialogs& dialogs, Desktop& desktop, DictionaryWindow window,
                  QWidget* parent);

    void FormCreate();
    void CheckListBox1Click();
    void CheckListBox1KeyUp();
    void FillWordView();
    void sListBox1Click();
    void sListBox1KeyUp(std::uint16_t key);
    void sEdit1Change();
    void ButtonAddClick();
    void ButtonInsertClick();
    void ButtonSaveClick();
    void ButtonDeleteClick();
    void BAddClovarClick();
    void BDelClovarClick();
    void BOKClick();
    void BCanelClick();
    void FormKeyUp(std::uint16_t key);

    // The dictionary open in the editor, if any, and the editor's words not yet saved.
    const std::optional<DictionaryWords>& EditWordList() const { return EditWordList_; }
    int UnsavedEditCount() const { return unsavedEdits_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Opening { Click, KeyRelease };
    void BuildControls();
    void OpenSelectedDictionary(Opening how);
    // Unsaved edits: asks whether to save them. False when the user keeps the editor as it is.
    bool SaveOrDropEdits();
    void FormClose();
    // The trimmed text of sEdit1 as a word of code page 1251; nullopt (said) when it cannot be.
    std::optional<std::string> NewWord();
    // Shows `position` of the list selected, adding rows to the view up to it when needed.
    void SelectWord(std::size_t position);
    void ShowRowsUpTo(std::size_t position);
    void JumpToTypedWord();
    void TakeWordFromView(bool page);
    void WordsChanged(std::size_t changed, std::optional<std::size_t> select);
    void CloseEditedDictionary(const QString& caption);
    void UpdateControls();
    std::optional<int> SelectedDictionaryRow() const;
    void SetCountPanel(const QString& text);
    std::optional<int> SelectedWordRow() const;
    void CatalogChanged();

    SharedState& state_;
    Dialogs& dialogs_;
    Desktop& desktop_;
    DictionaryWindow window_;

    std::optional<DictionaryWords> EditWordList_;
    std::string EditDictionaryFile;
    int unsavedEdits_ = 0;  // the editor's own count, apart from the main window's
    int openRow_ = -1;      // the catalogue row of the open dictionary, -1 when removed or none

    QGroupBox* sGroupBox1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BAddClovar = nullptr;
    QPushButton* BDelClovar = nullptr;
    QGroupBox* sGBInfoEdit = nullptr;
    QListView* sListBox1 = nullptr;
    WordListModel* words_ = nullptr;  // its row count is NextWordToShow
    QLineEdit* sEdit1 = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonInsert = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QProgressBar* sProgressBar1 = nullptr;
    QLabel* panels_[2] = {};
    // Keys pressed in this window and not yet released: a release whose press went to another
    // window (a message box closed with Enter or Esc) is not this window's key.
    QSet<int> keysPressedHere_;
};

}  // namespace velaris
