#include "editor/status_panels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSizeGrip>
#include <QTimer>

#include "editor/typist_figures.h"
#include "platform/text_codec.h"

namespace velaris {

StatusPanels::StatusPanels(QTextDocument* document, QWidget* parent) : QStatusBar(parent) {
    setObjectName("sStatusBar1");
    setSizeGripEnabled(true);
    findChild<QSizeGrip*>()->setAccessibleName(U("Размер окна"));
    // The three panels every user knows, then the document's encoding, a notice that comes and
    // goes, and the figures.
    const int widths[kPanelCount] = {165, 200, 50, 90, 50, 190, 200};
    for (int i = 0; i < kPanelCount; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        addWidget(panels_[i]);
    }
    panels_[kNoticePanel]->hide();
    TimerNotice = new QTimer(this);
    TimerNotice->setObjectName("TimerNotice");
    TimerNotice->setSingleShot(true);
    TimerNotice->setInterval(30000);
    connect(TimerNotice, &QTimer::timeout, this, [this] { Notice(noticeKind_, {}); });
    figures_ = new TypistFigures(
        document, [this](const QString& text) { SetPanel(kFiguresPanel, text); }, this);
}

void StatusPanels::SetPanel(int panel, const QString& text) {
    if (panels_[panel]->text() == text) return;  // most words leave the figures as they were
    panels_[panel]->setText(text);
    FitPanel(panel);
}

QString StatusPanels::PanelText(int panel) const {
    return panels_[panel]->text();
}

void StatusPanels::FitPanel(int panel) {
    QLabel* label = panels_[panel];
    const int width = fontMetrics().horizontalAdvance(label->text()) + 10 + 2 * label->frameWidth();
    if (panel == kSavedPanel || panel == kFiguresPanel) {
        // The figures give way first: they take the room a notice leaves, and a figure cut short
        // is read in full in its tooltip.
        label->setMinimumWidth(1);
        label->setMaximumWidth(width);
        label->setToolTip(label->text());
    } else if (panel == kNoticePanel) {
        // Read in full, but never wider than a notice needs to be read; the rest is in the
        // tooltip.
        label->setFixedWidth(std::min(width, kLongestNotice));
        label->setToolTip(label->text());
    } else {
        label->setFixedWidth(width);
    }
}

void StatusPanels::Notice(NoticeKind kind, const QString& text) {
    if (text.isEmpty()) {
        if (kind != NoticeKind::Any && kind != noticeKind_) return;
        notice_.clear();
        TimerNotice->stop();
    } else {
        notice_ = text;
        noticeKind_ = kind;
        TimerNotice->start();
    }
    ShowNotices();
}

// The start can have several things to tell at once.
void StatusPanels::AddNotice(const QString& text) {
    if (noticeKind_ == NoticeKind::Start && notice_.contains(text)) return;
    Notice(NoticeKind::Start, noticeKind_ == NoticeKind::Start && !notice_.isEmpty()
                                  ? notice_ + U(" · ") + text
                                  : text);
}

void StatusPanels::SetStandingNotice(const QString& text, bool holds) {
    if (holds == standing_.contains(text)) return;
    if (holds) {
        standing_.append(text);
    } else {
        standing_.removeAll(text);
    }
    ShowNotices();
}

void StatusPanels::ShowNotices() {
    const QString text =
        (notice_.isEmpty() ? standing_ : QStringList(notice_) + standing_).join(U(" · "));
    SetPanel(kNoticePanel, text);
    panels_[kNoticePanel]->setVisible(!text.isEmpty());
}

// A new failure tells its own reason in place of the last one's.
void StatusPanels::ShowAutosaveOutcome(const QString& problem) {
    SetStandingNotice(autosaveNotice_, false);
    autosaveNotice_.clear();
    if (problem.isEmpty()) return;
    autosaveNotice_ = U("Автосохранение: ") + problem.left(1).toLower() + problem.mid(1);
    SetStandingNotice(autosaveNotice_, true);
}

void StatusPanels::ShowEncoding(DocumentEncoding encoding) {
    Notice(NoticeKind::Document, {});
    static const std::pair<DocumentEncoding, const char*> kNames[] = {
        {DocumentEncoding::Cp1251, "Windows-1251"},
        {DocumentEncoding::Utf8, "UTF-8"},
        {DocumentEncoding::Utf8WithBom, "UTF-8 с BOM"},
        {DocumentEncoding::Utf16Le, "UTF-16 LE"},
        {DocumentEncoding::Utf16Be, "UTF-16 BE"}};
    for (const auto& [known, name] : kNames) {
        if (known == encoding) SetPanel(kEncodingPanel, U(name));
    }
}

void StatusPanels::ShowSavedKeystrokes(int percent) {
    SetPanel(kSavedPanel, U("Сэкономлено нажатий: %1 %").arg(percent));
}

void StatusPanels::RepaintNow() {
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velaris
