/*
 * Counts one field's number over into another; transfer then settles both on their final contents.
 */
#include "game/side/Transfer.h"

#include "game/reel/CountUp.h"

namespace slot {

Script countOver(Clip& source, Clip& target, Money ticks, Duration period)
{
    // Read once, because each tick overwrites the field with this figure plus the whole amount
    // moved so far.
    const Money before = target.number();
    const CountUp sw = CountUp::inTicks(source.number(), ticks);
    co_await sw.run(period, [&](const CountUp::Tick& tick) {
        source.setNumber(std::max<Money>(0, tick.left));
        target.setNumber(before + tick.moved);
    });
}

Script transfer(Clip& source, Clip& target, Money ticks, Duration period, Money total)
{
    co_await countOver(source, target, ticks, period);
    source.setText({});
    target.setNumber(total);
}

} // namespace slot
