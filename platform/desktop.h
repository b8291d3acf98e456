#pragma once
// Services of the desktop around the program: the help viewer, the web browser, the name of
// the user the program runs for, and sound.

#include <QString>
#include <QUrl>
#include <string_view>

namespace velaris {

class Desktop {
  public:
    virtual ~Desktop() = default;
    // Opens the help page of `topic` without waiting; a missing page reports nothing.
    virtual void ShowHelpTopic(const QString& topic) = 0;
    // Opens the page in the default browser; a failure reports nothing.
    virtual void OpenUrl(const QUrl& url) = 0;
    // The account's full name (its passwd entry), else the login name.
    virtual QString OwnerName() = 0;
    // Empty on Linux: there is no registered organization.
    virtual QString OrganizationName() = 0;
    // Plays a WAV image from memory and returns when it has ended; a sound it cannot play plays
    // nothing and reports nothing.
    virtual void PlayWav(std::string_view wav) = 0;
    // Sounds will be asked for: the sound system may start now, beside the program.
    virtual void PrepareSound() {}
};

}  // namespace velaris
