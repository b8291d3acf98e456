#pragma once
// What the popup's ranking learns: the words the typist finishes, a text file on request, and
// forgetting it all. The ranking belongs to the active dictionary and opens with its words.

#include <QObject>
#include <string>

#include "core/typing/shared_state.h"

class QWidget;

namespace velaris {

class Dialogs;
class StatusPanels;

class TypistLearning : public QObject {
    Q_OBJECT

  public:
    TypistLearning(SharedState& state, Dialogs& dialogs, StatusPanels& panels, QWidget* window);

    // The ranking of the word file just loaded; files it cannot use are said, never fatal.
    void Open(const std::string& fileName);
    void LearnFromTyping(bool on);
    // The fewest keys a take from the popup costs with the keys the typist has.
    void UseCheapestTake(std::size_t keys);
    // A word typed to its end, followed by `end`: learned; the keystrokes saved shown anew.
    void WordFinished(const std::string& word, char end);
    void ShowSavedKeystrokes();
    // Asks for a text file and learns its words, with progress and Cancel.
    void LearnFromText();
    // Forgets what was learned for the active dictionary, once the typist confirms.
    void Forget();

  private:
    bool Ready();

    SharedState& state_;
    Dialogs& dialogs_;
    StatusPanels& panels_;
    QWidget* window_;
    bool learnFromTyping_ = true;
    std::size_t cheapestTake_ = 1;
};

}  // namespace velaris
