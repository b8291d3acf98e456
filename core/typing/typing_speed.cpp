#include "core/typing/typing_speed.h"

#include <algorithm>

namespace velaris {

void TypingSpeed::CharacterTyped(Clock::time_point at) {
    Clock::duration counted{};
    if (!keys_.empty()) {
        counted = std::min<Clock::duration>(at - keys_.back().at, kPause);
        counted = std::max<Clock::duration>(counted, Clock::duration::zero());
    }
    keys_.push_back({at, counted});
    counted_ += counted;
    // Only the last minute of typing counts; a key leaves when the typing after it fills it.
    while (keys_.size() > 1 && counted_ - keys_[1].counted >= kWindow) {
        keys_.pop_front();
        counted_ -= keys_.front().counted;
        keys_.front().counted = Clock::duration::zero();
    }
}

int TypingSpeed::PerMinute() const {
    using namespace std::chrono;
    if (keys_.size() < 2 || counted_ < seconds(3)) return 0;
    const double minutes = duration<double, std::ratio<60>>(counted_).count();
    return static_cast<int>(static_cast<double>(keys_.size() - 1) / minutes + 0.5);
}

}  // namespace velaris
