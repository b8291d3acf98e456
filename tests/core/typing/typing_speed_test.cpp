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
    EXPECT_EQ(speed.PerMinute(), std::nullopt);
    // 5 keys a second for 30 s: 300 a minute.
    Clock::time_point at = Type(speed, Clock::time_point{}, milliseconds(200), 151);
    EXPECT_EQ(speed.PerMinute(), 300);
    // A break of ten minutes is no typing, then the same pace again.
    at = Type(speed, at + minutes(10), milliseconds(200), 151);
    EXPECT_EQ(speed.PerMinute(), 300);
    // Two more minutes at 2 keys a second: only the last minute counts.
    Type(speed, at + milliseconds(500), milliseconds(500), 240);
    EXPECT_EQ(speed.PerMinute(), 120);
}

// No figure until a few seconds of typing: a second of fast keys, alone or after a break, is too
// little to tell a speed by.
TEST(TypingSpeed, NoFigureUntilAFewSecondsOfTyping) {
    const struct {
        const char* what;
        milliseconds before;  // a single key this long before the fast keys; 0: none
        int keys;             // then keys 56 ms apart (1071 a minute)
        std::optional<int> figure;
    } cases[] = {
        {"one second", milliseconds(0), 18, std::nullopt},
        {"one second after a break", milliseconds(8000), 18, std::nullopt},
        {"four seconds", milliseconds(0), 72, 1071},
        {"four seconds after a break", milliseconds(8000), 72, 1071},
    };
    for (const auto& c : cases) {
        TypingSpeed speed;
        Clock::time_point start{};
        if (c.before > milliseconds(0)) {
            speed.CharacterTyped(start);
            start += c.before;
        }
        Type(speed, start, milliseconds(56), c.keys);
        EXPECT_EQ(speed.PerMinute(), c.figure) << c.what;
    }
}

}  // namespace
}  // namespace velaris
