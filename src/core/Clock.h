#pragma once

#include "core/Handle.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace slot {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

/// All of the program's timers, in the order they fall due. It outlives every handle that it gives out.
class Clock : Pinned {
public:
    static constexpr Duration framePeriod = 16ms;

    virtual ~Clock() = default;

    /// Time since the start. Inside a timer it is that timer's deadline, so that a chain of waits does not drift.
    Duration now() const { return running_.value_or(elapsed()); }
    virtual QDateTime calendar() const = 0;

    Handle after(Duration delay, Callback callback);

    /// Frames lie on one grid, so that everything that moves is redrawn together.
    Duration untilNextFrame() const { return framePeriod - now() % framePeriod; }

    std::size_t pendingTimers() const { return timers_.size(); }
    std::optional<Duration> nextDeadline() const;

protected:
    virtual Duration elapsed() const = 0;
    virtual void timerAdded() {}

    /// Runs the earliest timer, as if the time were `at`.
    void runNext(Duration at);

private:
    std::map<std::pair<Duration, std::uint64_t>, Callback> timers_;
    std::uint64_t serial_ = 0;
    std::optional<Duration> running_;
};

/// A clock that moves only when told to.
class VirtualClock final : public Clock {
public:
    void advance(Duration span);
    QDateTime calendar() const override { return start_.addMSecs(elapsed_.count()); }

private:
    Duration elapsed() const override { return elapsed_; }

    QDateTime start_{{2026, 6, 15}, {12, 0}, Qt::UTC};
    Duration elapsed_{};
};

} // namespace slot
