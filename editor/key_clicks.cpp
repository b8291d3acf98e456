#include "editor/key_clicks.h"

#include <QPointer>
#include <chrono>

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
    if (!switch_.item->isChecked()) return;
    // A key's file is looked for and looked at again at most once a second: a typist's keys come
    // faster than anyone changes the files, and most keys then ask the file system nothing.
    const auto now = std::chrono::steady_clock::now();
    Looked& looked = looked_[code * 2 + (shifted ? 1 : 0)];
    if (looked.at && now - *looked.at < std::chrono::seconds(1)) {
        if (looked.file) Play(sounds_.Kept(*looked.file));
        return;
    }
    looked.at.reset();  // looked at again if reading the file throws
    looked.file = FileOf(code, shifted);
    if (looked.file) Play(sounds_.Get(*looked.file));
    looked.at = now;
}

std::optional<std::filesystem::path> KeyClicks::FileOf(int code, bool shifted) const {
    return KeySoundFile(folder_, code, shifted, [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::exists(p, ec);
    });
}

void KeyClicks::Play(int code, bool shifted) {
    const std::optional<std::filesystem::path> file = FileOf(code, shifted);
    // Kept in memory; read again only when the file changed.
    if (file) Play(sounds_.Get(*file));
}

void KeyClicks::Play(const KeySoundCache::Sound& sound) {
    if (!sound.problem.empty()) {
        panels_.Notice(StatusPanels::NoticeKind::Sound, QString::fromStdString(sound.problem));
    }
    if (!sound.wav.empty()) desktop_.PlayWav(sound.wav, sound.id);
}

}  // namespace velaris
