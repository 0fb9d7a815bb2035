#include "stage/Parallel.h"
#include "stage/AssetError.h"

#include <gmock/gmock.h>

#include <atomic>
#include <future>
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

// A frame shares out its copying while the pool may be busy with the background's drawing, which it must not wait for.
TEST(SharedOut, EndsWithoutTheThreadsOfABusyPool)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::promise<void> free;
    const std::shared_future<void> freed = free.get_future().share();
    for (int thread = 0; thread < pool.maxThreadCount(); ++thread)
        pool.start([freed] { freed.wait(); });

    constexpr std::size_t jobs = 8;
    std::atomic<std::size_t> ended = 0;
    auto shared = std::async(std::launch::async, [&] {
        sharedOut(jobs, [&](std::size_t job) {
            if (job == 3)
                throw AssetError("art.svg", "no picture red");
            ++ended;
        });
    });
    const bool endedAlone = shared.wait_for(5s) == std::future_status::ready;
    free.set_value();
    EXPECT_TRUE(endedAlone);
    EXPECT_THROW(shared.get(), AssetError);
    EXPECT_EQ(ended, jobs - 1);
    pool.waitForDone();
}

} // namespace
} // namespace slot
