/*
 * Runs the clock in real time under a live event loop. Callbacks record into locals while the test
 * spins the loop until the result shows. A callback runs only while its Handle is held, so each
 * handle has a name.
 */
#include "desktop/RealClock.h"
#include "desktop/Waiting.h"

#include <thread>

namespace slot {
namespace {

TEST(RealClock, AnEarlierTimerGoesFirstAndADroppedOneNever)
{
    RealClock clock;
    QString order;
    // Still pending when the test ends; it must not hold up the nearer timers.
    const Handle distant = clock.after(1000h, [&] { order += "distant"; });
    Handle dropped = clock.after(1ms, [&] { order += "dropped"; });
    const Handle first = clock.after(2ms, [&] { order += 'a'; });
    const Handle second = clock.after(10ms, [&] { order += 'b'; });
    dropped.reset();
    EXPECT_TRUE(eventually([&] { return order.size() >= 2; }));
    EXPECT_EQ(order, "ab");
}

TEST(RealClock, AfterAStallTimersRunInThePresent)
{
    RealClock clock;
    std::optional<Duration> ranAt;
    const Handle timer = clock.after(1ms, [&] { ranAt = clock.now(); });
    std::this_thread::sleep_for(300ms); // the stall itself
    const Duration resumed = clock.now();
    ASSERT_TRUE(eventually([&] { return ranAt; }));
    // The timer fell due during the sleep, yet its callback must read a time no earlier than the
    // one taken afterwards.
    EXPECT_GE(*ranAt, resumed);
}

TEST(RealClock, AnEndlessChainOfTimersLetsOtherEventsThrough)
{
    RealClock clock;
    int rounds = 0;
    Handle timer;
    const Callback again = [&] {
        ++rounds;
        // Assigning here drops the handle of the very timer that is running this callback.
        timer = clock.after(0ms, again);
    };
    again();
    EXPECT_TRUE(eventually([&] { return rounds > 1; }));
}

} // namespace
} // namespace slot
