#pragma once
// A desktop that opens nothing: it records the help topics and web pages asked for and gives
// the owner and organization names a test sets.

#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/desktop.h"

namespace velaris {

class RecordingDesktop : public Desktop {
  public:
    void ShowHelpTopic(const QString& topic) override { topics.append(topic); }
    void OpenUrl(const QUrl& url) override { urls.push_back(url); }
    QString OwnerName() override { return owner; }
    QString OrganizationName() override { return organization; }

    QStringList topics;
    std::vector<QUrl> urls;
    QString owner = QStringLiteral("Иван Петров");
    QString organization;
};

}  // namespace velaris
