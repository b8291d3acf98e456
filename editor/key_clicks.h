#pragma once
// The key sounds: a released key plays its file from the folder "звуки" while the sound switch is
// on. Without a sound output the switch stays off and the status bar says why.

#include <QObject>
#include <chrono>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "core/sounds/key_sound_cache.h"
#include "editor/on_off_switch.h"

namespace velaris {

class Desktop;
class StatusPanels;

class KeyClicks : public QObject {
    Q_OBJECT

  public:
    KeyClicks(const std::filesystem::path& programDir, Desktop& desktop, StatusPanels& panels,
              OnOffSwitch soundSwitch, QObject* parent);

    void SetOn(bool on);
    bool IsOn() const { return switch_.IsOn(); }
    // The key's sound when the switch is on.
    void KeyReleased(int code, bool shifted);
    // Starts the key's sound file, if there is one, and returns at once; a file that cannot be
    // read throws FileError, one that is refused (too long, too large, no WAV) is said once in
    // the status bar.
    void Play(int code, bool shifted);

  private:
    std::optional<std::filesystem::path> FileOf(int code, bool shifted) const;
    void Play(const KeySoundCache::Sound& sound);

    // Where a key's sound was found, and when the folder was last looked at for it.
    struct Looked {
        std::optional<std::chrono::steady_clock::time_point> at;
        std::optional<std::filesystem::path> file;
    };
    std::unordered_map<int, Looked> looked_;  // by key code and Shift
    Desktop& desktop_;
    StatusPanels& panels_;
    OnOffSwitch switch_;
    KeySoundCache sounds_;
    std::filesystem::path folder_;  // "звуки" in the program folder, made once
    bool unavailable_ = false;      // the desktop said there is no sound output
};

}  // namespace velaris
