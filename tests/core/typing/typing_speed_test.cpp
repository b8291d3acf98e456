#include "core/typing/typing_speed.h"

#include <gtest/gtest.h>

namespace velaris {
namespace {

using namespace std::chrono;
using Clock = TypingSpeed::Clock;

// Keys every `gap`, `count` of them, from `start`; returns the time of the last.
Clock::time_point Type(TypingSpeed& speed, Clock::time_point start, milliseconds gap, int count) {
    Clock::time_point at = start;
    for (int i = 0; i < count; ++i) {
        at = start + gap * i;
        speed.CharacterTyped(at);
    }
    return at;
}

TEST(TypingSpeed, CharactersPerMinuteOfTypingPausesLeftOut) {
    TypingSpeed speed;
    EXPECT_EQ(speed.PerMinute(), 0);
    // 5 keys a second for 30 s: 300 a minute.
    Clock::time_point at = Type(speed, Clock::time_point{}, milliseconds(200), 151);
    EXPECT_EQ(speed.PerMinute(), 300);
    // A break of ten minutes counts as five seconds, then the same pace again.
    at = Type(speed, at + minutes(10), milliseconds(200), 151);
    EXPECT_NEAR(speed.PerMinute(), 300 * 60 / 65, 2);
    // Two more minutes at 2 keys a second: only the last minute counts.
    Type(speed, at + milliseconds(500), milliseconds(500), 240);
    EXPECT_EQ(speed.PerMinute(), 120);
}

}  // namespace
}  // namespace velaris
