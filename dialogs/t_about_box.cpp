/*
 * Builds the non-modal About dialog: a sunken panel with the product name, the version and two
 * link labels, and an OK button that hides the box rather than closing it. Each link's handler
 * passes its fixed address to Desktop::OpenUrl. The box is sized to its content and centred on the
 * parent's screen, or on the primary screen without a parent.
 */
#include "dialogs/t_about_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/version.h"
#include "dialogs/link_label.h"
#include "platform/desktop.h"

namespace velaris {

const QUrl TAboutBox::ProgrammerUrl(QStringLiteral("https://velaris2.example/komanda/"));
const QUrl TAboutBox::StudioUrl(QStringLiteral("https://velaris2.example/"));

namespace {

// The label is owned by `parent`, so the caller keeps no pointer it must free.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TAboutBox::TAboutBox(Desktop& desktop, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), desktop_(desktop) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setModal(false);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);

    QLabel* productName = MakeLabel(panel, "ProductName", QStringLiteral("Веларис 2"));
    QFont title = productName->font();
    title.setPixelSize(24);
    title.setBold(true);
    productName->setFont(title);
    QLabel* version = MakeLabel(panel, "Version", QStringLiteral("Версия ") + QString::fromUtf8(kVersion));

    Label1 = new LinkLabel(QStringLiteral("Команда разработчиков Веларис 2"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new LinkLabel(QStringLiteral("Студия Веларис"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setVerticalSpacing(6);
    grid->addWidget(productName, 0, 0, 1, 2);
    grid->addWidget(version, 1, 0, 1, 2);
    // An empty row of at least 8 pixels separates the version from the two link rows.
    grid->setRowMinimumHeight(2, 8);
    grid->addWidget(MakeLabel(panel, "Label3", QStringLiteral("Программист: ")), 3, 0);
    grid->addWidget(Label1, 3, 1);
    grid->addWidget(MakeLabel(panel, "Label4", QStringLiteral("Сайт фирмы:")), 4, 0);
    grid->addWidget(Label2, 4, 1);
    // Column 1, the links, takes any extra width; column 0 keeps its captions' size.
    grid->setColumnStretch(1, 1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter in the dialog presses OK.
    OKButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    connect(Label1, &LinkLabel::Clicked, this, &TAboutBox::Label1Click);
    connect(Label2, &LinkLabel::Clicked, this, &TAboutBox::Label2Click);

    // Size first: centring uses rect(), which is only right once the layout has sized the box.
    adjustSize();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    move(screen->availableGeometry().center() - rect().center());
}

void TAboutBox::OKButtonClick() {
    // hide() keeps the box and its widgets, so it can be shown again without rebuilding.
    hide();
}

void TAboutBox::Label1Click() {
    desktop_.OpenUrl(ProgrammerUrl);
}

void TAboutBox::Label2Click() {
    desktop_.OpenUrl(StudioUrl);
}

}  // namespace velaris
