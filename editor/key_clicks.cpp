#include "editor/key_clicks.h"

#include <QPointer>

#include "core/sounds/key_sound.h"
#include "editor/status_panels.h"
#include "platform/desktop.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

const char* const kNoSound = "Звук клавиш недоступен";

}  // namespace

KeyClicks::KeyClicks(const std::filesystem::path& programDir, Desktop& desktop,
                     StatusPanels& panels, OnOffSwitch soundSwitch, QObject* parent)
    : QObject(parent),
      desktop_(desktop),
      panels_(panels),
      switch_(soundSwitch),
      folder_(programDir / kSoundFolderUtf8) {}

void KeyClicks::SetOn(bool on) {
    if (on && unavailable_) {
        panels_.SetStandingNotice(U(kNoSound), true);
        on = false;
    }
    if (on) {
        desktop_.PrepareSound([clicks = QPointer<KeyClicks>(this)] {
            if (!clicks) return;
            clicks->unavailable_ = true;
            clicks->panels_.SetStandingNotice(U(kNoSound), true);
            clicks->SetOn(false);
        });
    }
    switch_.Show(on);
}

void KeyClicks::KeyReleased(int code, bool shifted) {
    if (switch_.item->isChecked()) Play(code, shifted);
}

void KeyClicks::Play(int code, bool shifted) {
    const std::optional<std::filesystem::path> file =
        KeySoundFile(folder_, code, shifted, [](const std::filesystem::path& p) {
            std::error_code ec;
            return std::filesystem::exists(p, ec);
        });
    if (!file) return;
    // Kept in memory; read again only when the file changed.
    const KeySoundCache::Sound sound = sounds_.Get(*file);
    if (!sound.problem.empty()) {
        panels_.Notice(StatusPanels::NoticeKind::Sound, QString::fromStdString(sound.problem));
    }
    if (!sound.wav.empty()) desktop_.PlayWav(sound.wav, sound.id);
}

}  // namespace velaris
