#pragma once
// A label that looks and acts like a web link: blue, underlined, a hand cursor, Clicked on a
// left-button click.

#include <QLabel>

namespace velaris {

class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace velaris
