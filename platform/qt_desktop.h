#pragma once
// The desktop around the program: its own help window, the user's browser and the account's
// name from the passwd database.

#include <filesystem>
#include <memory>

#include "platform/desktop.h"
#include "platform/sdl_sound.h"

class QObject;
class QTextBrowser;
class QWidget;

namespace velaris {

class QtDesktop : public Desktop {
  public:
    // Help pages are read from `programDir`/help/<topic>.htm.
    explicit QtDesktop(std::filesystem::path programDir);
    ~QtDesktop() override;

    // One help window, made on first use and reused: objectName "HelpWindow", not modal.
    void ShowHelpTopic(const QString& topic) override;
    void OpenUrl(const QUrl& url) override;
    QString OwnerName() override;
    QString OrganizationName() override;
    void PlayWav(std::string_view wav, std::uint64_t id = 0) override;
    void PrepareSound(std::function<void()> unavailable) override;

  private:
    std::filesystem::path programDir_;
    // Receives, in the event loop, what the sound's own thread reports; it outlives sound_.
    std::unique_ptr<QObject> mailbox_;
    std::function<void()> unavailable_;
    SdlSound sound_;
    std::unique_ptr<QWidget> helpWindow_;
    QTextBrowser* helpBrowser_ = nullptr;
};

// The full name of a passwd gecos field (the part before the first comma, trimmed), else the
// login name.
QString FullNameOf(const char* gecos, const char* login);

}  // namespace velaris
