#pragma once
// The splash shown while the program starts: the logo with the owner's name over it. It hides
// itself when Timer1 runs out.

#include <QWidget>

class QLabel;
class QTimer;

namespace velaris {

class Desktop;

class TLogo : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DefaultSplashMs = 5000;

    explicit TLogo(Desktop& desktop, int splashMs = DefaultSplashMs, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* sLabelFX1;
    QTimer* Timer1;

    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    // A click or a key on the splash ends it at once.
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the splash, paints it at once and runs the events until Timer1 has hidden it again, so
// that start-up goes on only after the splash is gone.
void ShowSplashAndWait(TLogo& splash);

}  // namespace velaris
