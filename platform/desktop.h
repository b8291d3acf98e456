#pragma once
// Services of the desktop around the program: the help viewer, the web browser, the name of
// the user the program runs for, and sound.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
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
    // Starts a WAV image from memory and returns at once; a new sound replaces one still
    // playing. `id` names these bytes, so that the sound is prepared once (0: not kept). A sound
    // it cannot play plays nothing and reports nothing.
    virtual void PlayWav(std::string_view wav, std::uint64_t id = 0) = 0;
    // Sounds will be asked for: the sound system may start now, beside the program. When it has
    // no output, `unavailable` is called once, later, in the event loop (keys then sound nothing).
    virtual void PrepareSound(std::function<void()> /*unavailable*/) {}
};

}  // namespace velaris
