#include "core/Clock.h"

namespace slot {

Handle Clock::after(Duration delay, Callback callback)
{
    const std::pair key(now() + delay, serial_++);
    timers_.emplace(key, std::move(callback));
    timerAdded();
    return Handle([this, key] { const auto dropped = timers_.extract(key); });
}

std::optional<Duration> Clock::nextDeadline() const
{
    if (timers_.empty())
        return std::nullopt;
    return timers_.begin()->first.first;
}

void Clock::runNext(Duration at)
{
    const auto timer = timers_.extract(timers_.begin());
    const auto outer = std::exchange(running_, at);
    timer.mapped()();
    running_ = outer;
}

void VirtualClock::advance(Duration span)
{
    const Duration end = elapsed_ + span;
    for (auto deadline = nextDeadline(); deadline && *deadline <= end; deadline = nextDeadline()) {
        elapsed_ = *deadline;
        runNext(elapsed_);
    }
    elapsed_ = end;
}

} // namespace slot
