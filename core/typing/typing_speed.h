#pragma once
// Typing speed in characters per minute over the last minute of typing: the time between two
// keys counts only up to a pause of five seconds, so a break does not lower the figure.

#include <chrono>
#include <cstddef>
#include <deque>

namespace velaris {

class TypingSpeed {
  public:
    using Clock = std::chrono::steady_clock;

    void CharacterTyped(Clock::time_point at);
    // Characters per minute; 0 until a few seconds of typing were seen.
    int PerMinute() const;

  private:
    static constexpr std::chrono::seconds kPause{5};
    static constexpr std::chrono::seconds kWindow{60};

    struct Key {
        Clock::time_point at;
        Clock::duration counted;  // time since the previous key, cut at a pause
    };
    std::deque<Key> keys_;
    Clock::duration counted_{};  // sum over keys_ but the first
};

}  // namespace velaris
