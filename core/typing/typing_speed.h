#pragma once
// Typing speed in characters per minute over the last minute of typing, from the times the keys
// were pressed. A gap of more than five seconds between two keys is a break, not typing: it
// counts neither as time nor as a key, so a break does not lower the figure.

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

namespace velaris {

class TypingSpeed {
  public:
    using Clock = std::chrono::steady_clock;

    // A key that typed a character, pressed at `at`.
    void CharacterTyped(Clock::time_point at);
    // Characters per minute; none until a few seconds of typing were seen.
    std::optional<int> PerMinute() const;

  private:
    static constexpr std::chrono::seconds kPause{5};
    static constexpr std::chrono::seconds kWindow{60};
    static constexpr std::chrono::seconds kEnough{3};

    struct Key {
        Clock::time_point at;
        Clock::duration counted;  // time since the previous key; none after a break
        bool typed;               // the key came while typing went on, not after a break
    };
    std::deque<Key> keys_;
    Clock::duration counted_{};  // sum over keys_
    std::size_t typed_ = 0;      // keys_ that came while typing went on
};

}  // namespace velaris
