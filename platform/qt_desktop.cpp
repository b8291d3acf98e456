/*
 * Provides the Desktop services with Qt and POSIX calls: help pages shown in one window built on
 * first use, links handed to QDesktopServices, the owner's name from the passwd database, and
 * sound passed on to SdlSound. The sound's report that it is unavailable comes from the sound's
 * own thread, so it is queued onto mailbox_ and the stored callback runs in the event loop.
 * PrepareSound stores that callback before preparing the sound, so a report can find it.
 */
#include "platform/qt_desktop.h"

#include <pwd.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <cerrno>
#include <vector>

namespace velaris {

QtDesktop::QtDesktop(std::filesystem::path programDir)
    : programDir_(std::move(programDir)), mailbox_(std::make_unique<QObject>()) {
    sound_.SetUnavailable([this] {
        // The report may come from another thread; a queued call on mailbox_ runs the callback in
        // mailbox_'s thread, and unavailable_ is read only there.
        QMetaObject::invokeMethod(
            mailbox_.get(),
            [this] {
                if (unavailable_) unavailable_();
            },
            Qt::QueuedConnection);
    });
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::ShowHelpTopic(const QString& topic) {
    if (topic.isEmpty()) return;
    const QDir helpDir(QFile::decodeName(QByteArray::fromStdString(programDir_.native())) +
                       QStringLiteral("/help"));
    const QString page = helpDir.filePath(topic + QStringLiteral(".htm"));
    // A topic with no page shows nothing, not even an empty window.
    if (!QFileInfo(page).isFile()) return;

    if (!helpWindow_) {
        helpWindow_ = std::make_unique<QWidget>(nullptr, Qt::Window);
        helpWindow_->setObjectName(QStringLiteral("HelpWindow"));
        helpWindow_->setWindowTitle(QStringLiteral("Справка — Веларис 2"));
        // Closing the main window ends the program even while the help is open.
        helpWindow_->setAttribute(Qt::WA_QuitOnClose, false);
        helpWindow_->resize(720, 560);
        helpBrowser_ = new QTextBrowser(helpWindow_.get());
        helpBrowser_->setObjectName(QStringLiteral("HelpBrowser"));
        // Pages link to each other by bare file names; web links go to the browser.
        helpBrowser_->setSearchPaths({helpDir.path()});
        helpBrowser_->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(helpWindow_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(helpBrowser_);
        helpBrowser_->setFocus();  // the page scrolls by the keys at once
        // Closed from the keyboard as a desktop's reading windows are.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* close = new QShortcut(keys, helpWindow_.get());
            QObject::connect(close, &QShortcut::activated, helpWindow_.get(), &QWidget::close);
        }
    }
    helpBrowser_->setSource(QUrl::fromLocalFile(page));
    // Clears only the minimised flag and keeps a maximised state, so a window left minimised comes
    // back into view.
    helpWindow_->setWindowState(helpWindow_->windowState() & ~Qt::WindowMinimized);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void QtDesktop::OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

QString FullNameOf(const char* gecos, const char* login) {
    // Gecos holds comma-separated fields and the first is the full name: "Full Name,Room 5,,"
    // gives "Full Name".
    const QString full = QString::fromUtf8(gecos ? gecos : "").section(QLatin1Char(','), 0, 0);
    const QString trimmed = full.trimmed();
    return trimmed.isEmpty() ? QString::fromUtf8(login ? login : "") : trimmed;
}

QString QtDesktop::OwnerName() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may report no limit as -1; the buffer then starts at 4096 bytes.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int err = 0;
    // ERANGE means the buffer was too small: it is doubled and the call retried, 4096 then 8192
    // and so on.
    while ((err = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // With no entry for the uid or any other error, the name falls back to the USER environment
    // variable, which may be empty.
    if (err != 0 || found == nullptr) return qEnvironmentVariable("USER");
    return FullNameOf(found->pw_gecos, found->pw_name);
}

QString QtDesktop::OrganizationName() {
    return {};
}

void QtDesktop::PlayWav(std::string_view wav, std::uint64_t id) {
    sound_.Play(wav, id);
}

void QtDesktop::PrepareSound(std::function<void()> unavailable) {
    unavailable_ = std::move(unavailable);
    sound_.Prepare();
}

}  // namespace velaris
