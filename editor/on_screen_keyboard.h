#pragma once
// The on-screen keyboard PanelVirtualKlava: its keys type into the text area through the same
// key pipeline as physical keys (SendKey), its letter keys show the Russian or the English
// layout, and its free area takes or pages the popup's words. The captions' logic lives in core
// (KeyboardCaptions); this panel shows it and turns clicks into keys.

#include <QFrame>
#include <QHash>
#include <QTimer>
#include <cstdint>

#include "core/keyboard/keyboard_captions.h"
#include "platform/key_codes.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace velaris {

class CompletionPopup;

// What the keyboard needs of the window.
class KeyboardHost {
  public:
    virtual ~KeyboardHost() = default;
    virtual QPlainTextEdit* TextArea() = 0;
    virtual CompletionPopup& Popup() = 0;
    // The window's key pipeline: the press is true when the key was taken and goes no further.
    virtual bool TextKeyPress(const KeyStroke& key) = 0;
    virtual void TextKeyRelease(const KeyStroke& key) = 0;
    // Select all, paste, copy.
    virtual void N12Click() = 0;
    virtual void N11Click() = 0;
    virtual void N10Click() = 0;
};

class OnScreenKeyboard : public QFrame {
  public:
    OnScreenKeyboard(KeyboardHost& host, QWidget* parent);

    // Handlers under the names the rest of the program knows.
    void CV(QToolButton* key);
    void TabClick();
    void VKLEFTTDeleteClick();
    void VKPROBELClick();
    void VKENTERClick();
    void ShiftClick();
    void CapsLockClick();
    void ENRUSClick();
    void SetKeysLowerCase();
    void SetKeysUpperCase();
    void PanelVirtualKlavaClick();
    void PanelVirtualKlavaMouseDown(Qt::MouseButton button);

    // Lights for a moment the on-screen key of a physical key (by its virtual-key code), so a
    // learner sees where it is; changes nothing else.
    void LightKey(std::uint16_t code);

    // Key-down, character and key-up of a code page 1251 code, through the window's key
    // pipeline, then the text area's own edit: 8 deletes, 9 a tab, 10 a line break, others
    // replace the selection.
    void SendKey(std::uint8_t code);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void BuildKeys();
    void ShowCaptions();
    void ShowLockKeys();
    void TypeInto(std::uint8_t code);
    void FunctionKey(std::uint8_t code);

    KeyboardHost& host_;
    KeyboardCaptions captions_;
    QToolButton* letterKeys_[kLetterKeyCount] = {};
    QToolButton* shift_ = nullptr;
    QToolButton* capsLock_ = nullptr;
    QToolButton* enRus_ = nullptr;
    QLabel* CPS = nullptr;
    QLabel* ENGRUS = nullptr;
    bool leftPressedHere_ = false;
    QHash<std::uint16_t, QToolButton*> byVirtualKey_;
    // One key is lit at a time: the next key puts it out in the same repaint.
    QToolButton* litKey_ = nullptr;
    QTimer lightTimer_;
};

}  // namespace velaris
