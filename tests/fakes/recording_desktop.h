#pragma once
// A desktop that opens nothing: it records the help topics, web pages and sounds asked for, gives
// the owner and organization names a test sets, and can be a machine without sound output.

#include <QStringList>
#include <QTimer>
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
    // As a machine without sound output answers: once, later, in the event loop.
    void PrepareSound(std::function<void()> unavailable) override {
        if (!noSoundOutput || saidUnavailable_) return;
        saidUnavailable_ = true;
        QTimer::singleShot(0, std::move(unavailable));
    }

    QStringList topics;
    std::vector<QUrl> urls;
    std::vector<std::string> sounds;  // the WAV images played, in order
    QString owner = QStringLiteral("Иван Петров");
    QString organization;
    bool noSoundOutput = false;

  private:
    bool saidUnavailable_ = false;
};

}  // namespace velaris
