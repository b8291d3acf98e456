#pragma once
// The window's client area: the text area above the find bar and the keyboard area, laid out by
// hand. The popup floats over them as a child of this widget; with no layout here, showing and
// hiding it on every word does not make the whole window lay itself out again.

#include <QEvent>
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
    // The find bar takes its height from the text area while it shows.
    void SetFindBar(QWidget* bar) {
        findBar_ = bar;
        bar->installEventFilter(this);
        Arrange();
    }
    void Arrange() {
        if (!text_) return;
        constexpr int kTop = 4;
        const int keyboard = keyboard_ && !keyboard_->isHidden() ? keyboard_->height() : 0;
        const int find = findBar_ && !findBar_->isHidden() ? findBar_->sizeHint().height() : 0;
        text_->setGeometry(0, kTop, width(), std::max(0, height() - kTop - keyboard - find));
        if (find) findBar_->setGeometry(0, height() - keyboard - find, width(), find);
        if (keyboard) keyboard_->setGeometry(0, height() - keyboard, width(), keyboard);
    }
    QSize sizeHint() const override { return {682, 438}; }

  protected:
    void resizeEvent(QResizeEvent*) override { Arrange(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == findBar_ && (type == QEvent::ShowToParent || type == QEvent::HideToParent)) {
            Arrange();
        }
        return false;
    }

  private:
    QWidget* text_ = nullptr;
    QWidget* keyboard_ = nullptr;
    QWidget* findBar_ = nullptr;
};

}  // namespace velaris
