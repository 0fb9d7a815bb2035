#include "stage/Aside.h"
#include "stage/AssetError.h"

#include <gmock/gmock.h>

#include <QDir>

#include <chrono>
#include <vector>

namespace slot {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

qsizetype threadsOfThisProgram()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Letting go of a screen's pixels must not begin a thread in the frame that drops them, and what is let go in one
// frame is let go before what the next drops; whatever is given before the end is still done.
TEST(Aside, DoesItsWorkInOrderOnOneThreadBegunBeforeAndFinishesItBeforeEnding)
{
    std::vector<int> done;
    std::vector<std::thread::id> threads;
    std::future<void> broken;
    {
        Aside aside;
        const qsizetype threadsBefore = threadsOfThisProgram();
        std::promise<void> go;
        std::shared_future<void> going = go.get_future().share();
        for (int piece = 0; piece < 3; ++piece)
            aside.then([&, piece, going] {
                going.wait(); // still given to while the first waits
                std::this_thread::sleep_for(piece == 0 ? 20ms : 0ms);
                done.push_back(piece);
                threads.push_back(std::this_thread::get_id());
            });
        broken = aside.then([] { throw AssetError("art.svg", "no picture red"); });
        aside.then([&] { done.push_back(3); });
        EXPECT_EQ(threadsOfThisProgram(), threadsBefore);
        go.set_value();
    }
    EXPECT_THAT(done, ElementsAre(0, 1, 2, 3));
    ASSERT_EQ(threads.size(), 3U);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    EXPECT_THROW(broken.get(), AssetError);
}

} // namespace
} // namespace slot
