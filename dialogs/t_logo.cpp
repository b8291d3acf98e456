#include "dialogs/t_logo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "platform/desktop.h"

// The art lives in this static library's resources, which the linker would drop without a
// reference from code; Q_INIT_RESOURCE must stand outside any namespace.
static void InitDialogsResources() {
    Q_INIT_RESOURCE(dialogs);
}

namespace velaris {

namespace {

constexpr QSize kSplashSize(600, 300);

QLabel* MakeCaption(QWidget* parent, const char* name, const QPoint& at, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

TLogo::TLogo(Desktop& desktop, int splashMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitDialogsResources();
    setObjectName(QStringLiteral("TLogo"));
    setFixedSize(kSplashSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/velaris/logo.png")));
    Image1->setGeometry(rect());

    Label1 =
        MakeCaption(this, "Label1", {336, 136}, QStringLiteral("Пользователь: ") + desktop.OwnerName());
    Label2 = MakeCaption(this, "Label2", {336, 157},
                         QStringLiteral("Организация: ") + desktop.OrganizationName());
    sLabelFX1 = MakeCaption(this, "sLabelFX1", {336, 182},
                            QStringLiteral("Программа: команда Веларис 2\n"
                                           "    Студия Веларис, 2009"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(splashMs);
    connect(Timer1, &QTimer::timeout, this, &TLogo::Timer1Timer);

    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    move(desk.center() - rect().center());
}

void TLogo::Timer1Timer() {
    Timer1->stop();
    // Hidden, not closed: closing the only window would end the application before the main
    // window is up.
    hide();
}

void TLogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window system restoring the window, not the start of the splash.
    if (!event->spontaneous()) Timer1->start();
    activateWindow();  // so that a key dismisses it
}

void TLogo::mousePressEvent(QMouseEvent*) {
    Timer1Timer();
}

void TLogo::keyPressEvent(QKeyEvent*) {
    Timer1Timer();
}

void ShowSplashAndWait(TLogo& splash) {
    splash.show();
    splash.repaint();
    while (splash.Timer1->isActive() && splash.isVisible()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace velaris
