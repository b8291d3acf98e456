#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace velaris {
namespace {

QMessageBox::Icon IconOf(MessageType type) {
    switch (type) {
        case MessageType::Error:
            return QMessageBox::Critical;
        case MessageType::Information:
            return QMessageBox::Information;
        case MessageType::Confirmation:
            return QMessageBox::Question;
        case MessageType::Warning:
            return QMessageBox::Warning;
        case MessageType::Plain:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A small dialog: Qt's font dialog without its own buttons, a colour button under it, OK and
// Cancel. Kept inside the program so the stored colour can be changed where the font is.
class FontColorDialog : public QDialog {
  public:
    FontColorDialog(QWidget* parent, const FontChoice& current)
        : QDialog(parent), color_(current.color) {
        setObjectName(QStringLiteral("FontDialog1"));
        setWindowTitle(QStringLiteral("Шрифт"));

        fonts_ = new QFontDialog(current.font, this);
        fonts_->setObjectName(QStringLiteral("FontChooser"));
        // A native dialog would open as a window of its own instead of inside this one.
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        fonts_->setWindowFlags(Qt::Widget);

        auto* colorLabel = new QLabel(QStringLiteral("Цвет:"), this);
        colorButton_ = new QPushButton(this);
        colorButton_->setObjectName(QStringLiteral("ColorButton"));
        colorButton_->setToolTip(QStringLiteral("Выбрать цвет текста"));
        colorButton_->setText(QStringLiteral("Выбрать…"));
        colorLabel->setBuddy(colorButton_);
        ShowColor();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            const QColor chosen =
                QColorDialog::getColor(color_, this, QStringLiteral("Цвет текста"));
            if (chosen.isValid()) {
                color_ = chosen;
                ShowColor();
            }
        });

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* colorRow = new QHBoxLayout;
        colorRow->addWidget(colorLabel);
        colorRow->addWidget(colorButton_);
        colorRow->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(fonts_);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont SelectedFont() const { return fonts_->currentFont(); }
    QColor SelectedColor() const { return color_; }

  private:
    void ShowColor() {
        QPixmap swatch(24, 16);
        swatch.fill(color_);
        colorButton_->setIcon(QIcon(swatch));
    }

    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
};

}  // namespace

QString DefaultCaption() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Веларис 2") : name;
}

MessageResult QtDialogs::ShowMessage(QWidget* parent, MessageType type, const QString& text,
                                     MessageButtons buttons, const QString& caption) {
    QMessageBox box(IconOf(type), caption.isEmpty() ? DefaultCaption() : caption, text,
                    ButtonsOf(buttons), parent);
    // Messages quote file names and user text; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MessageResult::Ok;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        default:
            // Closed by the window's frame: Cancel where there is one, else the only answer.
            return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
    }
}

std::optional<QString> QtDialogs::InputBox(QWidget* parent, const QString& caption,
                                           const QString& prompt, const QString& value) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent, const QString& caption,
                                               const QString& filter, const QString& folder) {
    QFileDialog dialog(parent, caption, folder.isEmpty() ? lastOpenFolder_ : folder, filter);
    dialog.setObjectName(QStringLiteral("sOpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().first();
    lastOpenFolder_ = QFileInfo(name).absolutePath();
    return name;
}

std::optional<QString> QtDialogs::SaveFileName(QWidget* parent, const QString& caption,
                                               const QString& filter, const QString& suggested,
                                               int* filterIndex) {
    // The default options ask before an existing file is replaced. A name typed without an
    // extension takes the filter's, as a Windows user expects.
    QFileDialog dialog(parent, caption, suggested.isEmpty() ? lastSaveFolder_ : suggested, filter);
    dialog.setObjectName(QStringLiteral("sSaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QRegularExpressionMatch extension =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)\\)\\s*$"))
            .match(filter.section(";;", 0, 0));
    if (extension.hasMatch()) dialog.setDefaultSuffix(extension.captured(1));
    const QStringList filters = filter.split(QStringLiteral(";;"));
    if (filterIndex && *filterIndex >= 0 && *filterIndex < filters.size()) {
        dialog.selectNameFilter(filters[*filterIndex]);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().first();
    lastSaveFolder_ = QFileInfo(name).absolutePath();
    if (filterIndex) *filterIndex = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return name;
}

bool QtDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::PreviewPrint(QWidget* parent, QPrinter& printer,
                             const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview1"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

std::optional<FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& current) {
    FontColorDialog dialog(parent, current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{dialog.SelectedFont(), dialog.SelectedColor(), current.charset};
}

}  // namespace velaris
