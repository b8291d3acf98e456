#pragma once
// Which WAV file a released key plays: key codes name the files of the folder "звуки" ("81.wav",
// shifted "s81.wav"). Russian letters and a few signs are first turned into the codes of the
// physical keys that type them, so a letter clicked on the on-screen keyboard sounds like the
// same letter typed.

#include <filesystem>
#include <functional>
#include <optional>

namespace velaris {

inline constexpr char kSoundFolderUtf8[] = "звуки";

// Steps 1 and 2: the key code whose file sounds for `code` (a key code or a code page 1251
// character code), and whether its shifted file is wanted.
struct KeySound {
    int code = 0;
    bool shifted = false;
};
KeySound KeySoundOf(int code, bool shifted);

// The file to play from `folder`, or nullopt for silence: the shifted file when wanted and
// there, else the plain one when there. `exists` tells whether a file is there.
std::optional<std::filesystem::path> KeySoundFile(
    const std::filesystem::path& folder, int code, bool shifted,
    const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace velaris
