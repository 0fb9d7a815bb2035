#include "stage/Parallel.h"
#include "stage/AssetError.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace slot {
namespace {

using namespace std::chrono_literals;

// The jobs use the caller's frame, so whether the art fails in one of them or beside them, the error goes on only once
// they have all ended.
TEST(InParallel, AnErrorGoesOnOnceEveryJobHasEnded)
{
    constexpr std::size_t jobs = 6;
    const std::function<void()> brokenArt = [] { throw AssetError("art.svg", "no picture red"); };
    for (const bool inAJob : {false, true}) {
        SCOPED_TRACE(inAJob ? "in a job" : "beside them");
        std::atomic<std::size_t> ended = 0;
        const auto work = [&](std::size_t job) {
            std::this_thread::sleep_for(50ms); // still at work when the error beside them is thrown
            if (inAJob && job == 0)
                brokenArt();
            ++ended;
        };
        EXPECT_THROW(inParallel(jobs, work, inAJob ? std::function<void()>() : brokenArt), AssetError);
        EXPECT_EQ(ended, inAJob ? jobs - 1 : jobs);
    }
}

} // namespace
} // namespace slot
