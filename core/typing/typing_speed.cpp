#include "core/typing/typing_speed.h"

namespace velaris {

void TypingSpeed::CharacterTyped(Clock::time_point at) {
    Key key{at, Clock::duration::zero(), false};
    if (!keys_.empty()) {
        const Clock::duration gap = at - keys_.back().at;
        // Keys stamped out of order (an on-screen key among the keyboard's) take no time.
        key.typed = gap <= kPause;
        if (key.typed && gap > Clock::duration::zero()) key.counted = gap;
    }
    keys_.push_back(key);
    counted_ += key.counted;
    if (key.typed) ++typed_;
    // Only the last minute of typing counts; a key leaves when the typing after it fills it.
    while (keys_.size() > 1 && counted_ - keys_[1].counted >= kWindow) {
        keys_.pop_front();
        Key& first = keys_.front();
        counted_ -= first.counted;
        if (first.typed) --typed_;
        first.counted = Clock::duration::zero();
        first.typed = false;
    }
}

std::optional<int> TypingSpeed::PerMinute() const {
    using namespace std::chrono;
    if (typed_ == 0 || counted_ < kEnough) return std::nullopt;
    const double minutes = duration<double, std::ratio<60>>(counted_).count();
    return static_cast<int>(static_cast<double>(typed_) / minutes + 0.5);
}

}  // namespace velaris
