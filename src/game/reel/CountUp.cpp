/*
 * Splits a sum into equal timed steps and reports each one to a callback, with a cap on how many
 * there are.
 */
#include "game/reel/CountUp.h"

namespace slot {
namespace {

// A win doubled thirty times would take days at the usual step.
constexpr Money mostTicks = 3000;

} // namespace

CountUp CountUp::byStep(Money sum, Money step)
{
    // A sum of 100 by steps of 30 takes 3 ticks and moves 90.
    const Money ticks = std::max<Money>(1, rounded(sum / step));
    return ticks > mostTicks ? inTicks(sum, ticks) : CountUp(sum, toInt(ticks), step);
}

CountUp CountUp::inTicks(Money sum, Money ticks)
{
    const int count = toInt(std::clamp<Money>(ticks, 0, mostTicks));
    // No ticks means no step, which avoids a division by zero.
    return {sum, count, count > 0 ? rounded(sum / count) : 0};
}

Script CountUp::run(Duration period, std::function<void(const Tick&)> show) const
{
    for (int tick = 1; tick <= ticks_; ++tick) {
        co_await wait(period);
        show({.moved = tick * step_, .left = sum_ - tick * step_, .ticksLeft = ticks_ - tick});
    }
}

} // namespace slot
