#pragma once
// The About box: the program's name and version and two links. Non-modal; OK only hides it.

#include <QDialog>
#include <QUrl>

class QPushButton;

namespace velaris {

class Desktop;
class LinkLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    // `parent` (the main window) owns the box, so a box the user has hidden lives until exit.
    explicit TAboutBox(Desktop& desktop, QWidget* parent = nullptr);

    static const QUrl ProgrammerUrl;
    static const QUrl StudioUrl;

    LinkLabel* Label1;
    LinkLabel* Label2;
    QPushButton* OKButton;

    void OKButtonClick();
    void Label1Click();
    void Label2Click();

  private:
    Desktop& desktop_;
};

}  // namespace velaris
