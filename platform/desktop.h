#pragma once
// Services of the desktop around the program: the help viewer, the web browser and the name of
// the user the program runs for.

#include <QString>
#include <QUrl>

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
};

}  // namespace velaris
