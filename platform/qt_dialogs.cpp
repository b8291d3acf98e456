#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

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

// Qt's message box wraps text only where a line may break (between words, after a "/"), so a
// long name without either makes the box as wide as the screen allows and cuts the rest. Such a
// run gets an invisible break opportunity (U+200B) between its characters. A path never does:
// it wraps after its separators, and stays whole for a copy and for a screen reader.
constexpr int kLongRun = 30;
constexpr QChar kBreak(0x200B);

bool IsPath(QStringView run) {
    return run.contains(QLatin1Char('/')) || run.contains(QLatin1Char('\\'));
}

QString BreakableText(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        const bool isLong = end - runStart > kLongRun &&
                            !IsPath(QStringView(text).sliced(runStart, end - runStart));
        for (qsizetype i = runStart; i < end; ++i) {
            if (isLong && i > runStart && !text[i].isLowSurrogate() && !text[i].isMark()) {
                out += kBreak;
            }
            out += text[i];
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) continue;
        flush(i);
        out += text[i];
        runStart = i + 1;
    }
    flush(text.size());
    return out;
}

// A modal window that closes leaves the activation to the window system, which (without a
// window manager, or with one slow to act) may give it to no window at all: the keys still reach
// the text, but the window's shortcuts (Ctrl+N, F8) no longer work. The window the dialog was
// opened over is made active again.
class ActivationReturns {
  public:
    explicit ActivationReturns(QWidget* parent)
        : window_(parent ? parent->window() : QApplication::activeWindow()) {}
    ~ActivationReturns() {
        if (window_ && window_->isVisible()) window_->activateWindow();
    }
    ActivationReturns(const ActivationReturns&) = delete;
    ActivationReturns& operator=(const ActivationReturns&) = delete;

  private:
    QPointer<QWidget> window_;
};

// What the sample of the font dialog shows: the letters this program's users type.
const char kFontSample[] = "АаБбВв Съешь же ещё этих мягких французских булок";

// The font as the desktop has it: a family it lacks (a Windows font named in the settings) is
// replaced by the family the text is really shown in, so the dialog opens at what the user sees.
QFont InstalledFont(const QFont& font) {
    if (QFontDatabase::hasFamily(font.family())) return font;
    QFont shown = font;
    shown.setFamily(QFontInfo(font).family());
    return shown;
}

// A small dialog: Qt's font dialog without its own buttons, a colour button under it, OK and
// Cancel. Kept inside the program so the stored colour can be changed where the font is.
//
// Qt's dialog keeps a style by its name only: a family without that name gets whichever style
// its list holds first, often an italic one. This one keeps the style's weight and slant across
// families until the user picks another style.
class FontColorDialog : public QDialog {
  public:
    FontColorDialog(QWidget* parent, const FontChoice& current)
        : QDialog(parent), color_(current.color) {
        setObjectName(QStringLiteral("FontDialog1"));
        setWindowTitle(QStringLiteral("Шрифт"));

        const QFont start = InstalledFont(current.font);
        wanted_ = {start.weight(), start.style() != QFont::StyleNormal, start.styleName()};
        fonts_ = new QFontDialog(this);
        fonts_->setObjectName(QStringLiteral("FontChooser"));
        // A native dialog would open as a window of its own instead of inside this one.
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        fonts_->setWindowFlags(Qt::Widget);
        fonts_->setCurrentFont(start);
        if (auto* sample =
                fonts_->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
            sample->setText(QString::fromUtf8(kFontSample));
        }
        // Qt's dialog names none of its lists; they come in the order family, style, size.
        const QList<QListView*> lists = fonts_->findChildren<QListView*>();
        if (lists.size() == 3) {
            families_ = lists[0];
            styles_ = lists[1];
            // After Qt's own handlers, which choose a style by name first.
            connect(families_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this] { MatchStyle(); });
            connect(styles_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this] { StylePicked(); });
            MatchStyle();
        }

        auto* colorLabel = new QLabel(QStringLiteral("Цвет:"), this);
        colorButton_ = new QPushButton(this);
        colorButton_->setObjectName(QStringLiteral("ColorButton"));
        colorButton_->setToolTip(QStringLiteral("Выбрать цвет текста"));
        colorButton_->setAccessibleName(QStringLiteral("Цвет текста"));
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
        // The embedded chooser is a dialog too: Esc in its lists rejects it, which must close the
        // whole window, not leave it empty.
        connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont SelectedFont() const { return fonts_->currentFont(); }
    QColor SelectedColor() const { return color_; }

  private:
    struct Style {
        int weight;
        bool slanted;
        QString name;
    };

    static Style StyleOf(const QString& family, const QString& name) {
        const QFont font = QFontDatabase::font(family, name, 12);
        return {font.weight(), font.style() != QFont::StyleNormal, name};
    }

    // Selects the style of the family shown that is nearest to the one wanted: its own name if
    // the family has it, else the same slant, then the nearest weight, then the plainest name
    // ("Book" before "Condensed").
    void MatchStyle() {
        matchedFamily_ = families_->currentIndex().data().toString();
        QAbstractItemModel* names = styles_->model();
        int best = -1;
        long bestScore = 0;
        for (int row = 0; row < names->rowCount(); ++row) {
            const QString name = names->index(row, 0).data().toString();
            if (!wanted_.name.isEmpty() && name == wanted_.name) {
                best = row;
                break;
            }
            const Style style = StyleOf(matchedFamily_, name);
            const long score = (style.slanted != wanted_.slanted ? 1000000L : 0L) +
                               std::abs(style.weight - wanted_.weight) * 1000L + name.size();
            if (best < 0 || score < bestScore) {
                best = row;
                bestScore = score;
            }
        }
        if (best < 0 || best == styles_->currentIndex().row()) return;
        matching_ = true;
        styles_->setCurrentIndex(names->index(best, 0));
        matching_ = false;
    }

    // A style chosen by the user is the one kept from now on; the choices Qt makes while it
    // fills the list of another family are not.
    void StylePicked() {
        if (matching_ || families_->currentIndex().data().toString() != matchedFamily_) return;
        const QString name = styles_->currentIndex().data().toString();
        if (!name.isEmpty()) wanted_ = StyleOf(matchedFamily_, name);
    }

    void ShowColor() {
        QPixmap swatch(24, 16);
        swatch.fill(color_);
        colorButton_->setIcon(QIcon(swatch));
    }

    QFontDialog* fonts_;
    QListView* families_ = nullptr;
    QListView* styles_ = nullptr;
    Style wanted_;
    QString matchedFamily_;  // the family whose style was last matched
    bool matching_ = false;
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
    const ActivationReturns activation(parent);
    QMessageBox box(IconOf(type), caption.isEmpty() ? DefaultCaption() : caption,
                    BreakableText(text), ButtonsOf(buttons), parent);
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
    const ActivationReturns activation(parent);
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return text;
}

// Qt's own file dialog, not the desktop's: a desktop's dialog may show a filter's pattern twice
// ("Текст (*.txt) (*.txt)") or not at all, and its words in English; Qt's shows each filter as
// given, in Russian through Qt's translation.
namespace {
void UseOwnDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}
}  // namespace

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent, const QString& caption,
                                               const QString& filter, const QString& folder) {
    const ActivationReturns activation(parent);
    QFileDialog dialog(parent, caption, folder.isEmpty() ? lastOpenFolder_ : folder, filter);
    dialog.setObjectName(QStringLiteral("sOpenDialog1"));
    UseOwnDialog(dialog);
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
    const ActivationReturns activation(parent);
    QFileDialog dialog(parent, caption, suggested.isEmpty() ? lastSaveFolder_ : suggested, filter);
    dialog.setObjectName(QStringLiteral("sSaveDialog1"));
    UseOwnDialog(dialog);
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
    const ActivationReturns activation(parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::PreviewPrint(QWidget* parent, QPrinter& printer,
                             const std::function<void(QPrinter&)>& paint) {
    const ActivationReturns activation(parent);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview1"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

std::optional<FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& current) {
    const ActivationReturns activation(parent);
    FontColorDialog dialog(parent, current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{dialog.SelectedFont(), dialog.SelectedColor(), current.charset};
}

}  // namespace velaris
