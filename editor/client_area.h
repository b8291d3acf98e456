#pragma once
// The window's client area: the text area above the keyboard area, laid out by hand. The popup
// floats over both as a child of this widget; with no layout here, showing and hiding it on
// every word does not make the whole window lay itself out again.

#include <QWidget>

namespace velaris {

class ClientArea : public QWidget {
  public:
    explicit ClientArea(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetParts(QWidget* text, QWidget* keyboard) {
        text_ = text;
        keyboard_ = keyboard;
        Arrange();
    }
    void Arrange() {
        if (!text_) return;
        constexpr int kTop = 4;
        const int keyboard = keyboard_ && !keyboard_->isHidden() ? keyboard_->height() : 0;
        text_->setGeometry(0, kTop, width(), std::max(0, height() - kTop - keyboard));
        if (keyboard) keyboard_->setGeometry(0, height() - keyboard, width(), keyboard);
    }
    QSize sizeHint() const override { return {682, 438}; }

  protected:
    void resizeEvent(QResizeEvent*) override { Arrange(); }

  private:
    QWidget* text_ = nullptr;
    QWidget* keyboard_ = nullptr;
};

}  // namespace velaris
