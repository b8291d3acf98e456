#pragma once
// A key of the on-screen keyboard. Its look in each state (up, lit, hovered, pressed) is drawn by
// the style once and kept as a picture: a physical key lights its on-screen key on every
// keystroke, and the style's bevel and caption cost more than the keystroke's own text.

#include <QHash>
#include <QPixmap>
#include <QToolButton>

namespace velaris {

class KeyButton : public QToolButton {
  public:
    explicit KeyButton(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QHash<int, QPixmap> looks_;  // by the style's state flags
    QString lookText_;           // the caption the pictures show
};

}  // namespace velaris
