#pragma once
// The application object: Russian texts for Qt's own buttons and one top-level handler that
// shows every error that escapes an event handler, after which the program goes on.

#include <QApplication>
#include <QStringList>

namespace velaris {

class Dialogs;

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void ReportError(const QString& message);

    Dialogs* dialogs_ = nullptr;
    // Errors raised while an error box is open wait for it to close (one box at a time, and a
    // timer that keeps failing does not pile up boxes); the first entry is the one on screen.
    QStringList pendingErrors_;
    bool showingError_ = false;
};

}  // namespace velaris
