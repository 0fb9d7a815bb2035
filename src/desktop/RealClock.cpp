#include "desktop/RealClock.h"

#include <algorithm>

namespace slot {

RealClock::RealClock()
{
    started_.start();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    alarm_.callOnTimeout([this] { runDue(); });
}

void RealClock::arm()
{
    constexpr Duration longestSleep = 24h; // QTimer counts in an int

    const auto deadline = nextDeadline();
    if (std::exchange(armedFor_, deadline) == deadline && alarm_.isActive())
        return;
    if (deadline)
        alarm_.start(std::clamp(*deadline - elapsed(), 0ms, longestSleep));
    else
        alarm_.stop();
}

void RealClock::runDue()
{
    // After a longer stall, animations go on from the present; they do not race through what was missed.
    constexpr Duration longestCatchUp = 250ms;

    const Duration woke = elapsed();
    for (auto deadline = nextDeadline(); deadline && *deadline <= woke; deadline = nextDeadline()) {
        runNext(woke - *deadline > longestCatchUp ? woke : *deadline);
        if (elapsed() - woke >= framePeriod)
            break; // input and painting get their turn
    }
    arm();
}

} // namespace slot
