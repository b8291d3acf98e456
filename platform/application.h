#pragma once
// The application object: Russian texts for Qt's own buttons and one top-level handler that
// shows every error that escapes an event handler, after which the program goes on.

#include <QApplication>
#include <QStringList>
#include <exception>

namespace velaris {

class Dialogs;

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows an error as the top-level handler does.
    void Report(std::exception_ptr error);

  private:
    void ReportError(const QString& message);

    Dialogs* dialogs_ = nullptr;
    // Errors raised while an error box is open wait for it to close (one box at a time, and a
    // timer that keeps failing does not pile up boxes); the first entry is the one on screen.
    QStringList pendingErrors_;
    bool showingError_ = false;
};

// Shows an error through the Application when there is one; otherwise it goes on to the caller.
void ReportException(std::exception_ptr error);

// A handler for a widget's signal or event filter whose errors are shown right here, instead of
// unwinding through Qt's own code, which is built without exceptions and would leak its objects.
template <typename Handler>
auto Reported(Handler handler) {
    return [handler](auto&&...) {
        try {
            handler();
        } catch (...) {
            ReportException(std::current_exception());
        }
    };
}

}  // namespace velaris
