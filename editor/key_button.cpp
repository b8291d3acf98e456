#include "editor/key_button.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace velaris {

// Opaque, in the panel's colour: a key lit or put out repaints itself, not the panel and the
// window behind it.
KeyButton::KeyButton(QWidget* parent) : QToolButton(parent) {
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void KeyButton::paintEvent(QPaintEvent*) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (lookText_ != option.text) {
        looks_.clear();
        lookText_ = option.text;
    }
    const int state = static_cast<int>(option.state);
    auto look = looks_.find(state);
    if (look == looks_.end()) {
        QPixmap picture(size() * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(palette().color(backgroundRole()));
        QStylePainter painter(&picture, this);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        painter.end();
        look = looks_.insert(state, picture);
    }
    QPainter(this).drawPixmap(0, 0, *look);
}

// Pictures drawn for another font, palette, style or size are drawn again.
void KeyButton::changeEvent(QEvent* event) {
    looks_.clear();
    QToolButton::changeEvent(event);
}

void KeyButton::resizeEvent(QResizeEvent* event) {
    looks_.clear();
    QToolButton::resizeEvent(event);
}

}  // namespace velaris
