#pragma once

#include "core/Numbers.h"
#include "core/Script.h"

namespace slot {

/// A sum that is seen to move from one field to another in equal steps. The steps need not add up to it: they are
/// only ever shown, never booked.
class CountUp {
public:
    struct Tick {
        Money moved;
        Money left; ///< may end below 0
        int ticksLeft;
    };

    /// Takes at least one tick.
    static CountUp byStep(Money sum, Money step);
    static CountUp inTicks(Money sum, Money ticks);

    int ticks() const { return ticks_; }

    Script run(Duration period, std::function<void(const Tick&)> show) const;

private:
    CountUp(Money sum, int ticks, Money step) : sum_(sum), ticks_(ticks), step_(step) {}

    Money sum_;
    int ticks_;
    Money step_;
};

} // namespace slot
