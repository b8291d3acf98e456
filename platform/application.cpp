#include "platform/application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "core/text/errors.h"
#include "platform/dialogs.h"
#include "platform/missing_translations.h"
#include "platform/qt_dialogs.h"

namespace velaris {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the name: a display name set on top would be appended to every window title.
    setApplicationName(QStringLiteral("Веларис 2"));
    // The desktop finds the program's entry, and with it the icon, by this name.
    setDesktopFileName(QStringLiteral("example.velaris2.Velaris2"));
    // Icons of the desktop's theme where it has them; on a bare machine those of the free theme
    // the project installs.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    }
    installTranslator(new MissingTranslations(this));  // asked before Qt's own
}

bool Application::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    Report(error);
    return false;
}

void Application::Report(std::exception_ptr error) {
    // Only messages written for the user are shown as they are; anything else (out of memory,
    // a library's English text) is said in Russian, with what the program was doing.
    try {
        std::rethrow_exception(error);
    } catch (const UserError&) {
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    } catch (...) {
    }
    ReportError(QString::fromStdString(DescribeException(error)));
}

void ReportException(std::exception_ptr error) {
    if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance())) {
        app->Report(error);
    } else {
        std::rethrow_exception(error);
    }
}

void Application::ReportError(const QString& message) {
    if (!pendingErrors_.contains(message)) pendingErrors_.append(message);
    if (showingError_) return;  // the loop below shows it when the open box closes
    showingError_ = true;
    QtDialogs fallback;
    Dialogs& dialogs = dialogs_ ? *dialogs_ : fallback;
    while (!pendingErrors_.isEmpty()) {
        try {
            dialogs.ShowMessage(activeWindow(), MessageType::Error, pendingErrors_.first(),
                                MessageButtons::Ok);
        } catch (const std::exception& e) {
            // Nothing is left to show it with; the terminal still gets both.
            qCritical("%s\n%s", qUtf8Printable(pendingErrors_.first()), e.what());
        } catch (...) {
            qCritical("%s", qUtf8Printable(pendingErrors_.first()));
        }
        pendingErrors_.removeFirst();
    }
    showingError_ = false;
}

}  // namespace velaris
