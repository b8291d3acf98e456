#pragma once
// A desktop that opens nothing: it records the help topics and web pages asked for and gives
// the owner and organization names a test sets.

#include <QStringList>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace velaris {

class RecordingDesktop : public Desktop {
  public:
    void ShowHelpTopic(const QString& topic) override { topics.append(topic); }
    void OpenUrl(const QUrl& url) override { urls.push_back(url); }
    QString OwnerName() override { return owner; }
    QString OrganizationName() override { return organization; }
    void PlayWav(std::string_view wav, std::uint64_t = 0) override { sounds.emplace_back(wav); }

    QStringList topics;
    std::vector<QUrl> urls;
    std::vector<std::string> sounds;  // the WAV images played, in order
    QString owner = QStringLiteral("Иван Петров");
    QString organization;
};

}  // namespace velaris
