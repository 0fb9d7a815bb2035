#include "stage/Rasters.h"
#include "stage/AssetError.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace slot {
namespace {

using namespace std::chrono_literals;

// Each frame asks for more ahead while the last is still being made; the frames must always find threads of their own.
TEST(RastersTest, WhatIsMadeAheadTakesHalfThePoolHoweverManyFramesAskForIt)
{
    std::atomic<int> drawing = 0;
    std::atomic<int> most = 0;
    const auto slowly = [&]() -> Rasters::Draw {
        return [&](QPainter&) {
            const int now = ++drawing;
            for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(10ms);
            --drawing;
        };
    };
    std::array<char, 24> sources{};
    const auto drawingOf = [&](std::size_t index) {
        return Rasters::Drawing{
            .source = &sources.at(index), .bounds = {0, 0, 8, 8}, .file = nullptr, .prepare = slowly};
    };

    Rasters rasters;
    constexpr std::size_t perFrame = 4;
    for (std::size_t frame = 1; frame <= sources.size() / perFrame; ++frame) {
        for (std::size_t index = 0; index < frame * perFrame; ++index) // what is still to come is asked for again
            rasters.ready(drawingOf(index), {}, {0, 0, 8, 8});
        rasters.finish(qsizetype(1) << 30);
    }
    const int mostAhead = most;
    std::vector<std::shared_ptr<const Raster>> made;
    for (std::size_t index = 0; index < sources.size(); ++index)
        made.push_back(rasters.get(drawingOf(index), {}, {0, 0, 8, 8}));
    rasters.finish(qsizetype(1) << 30);

    EXPECT_EQ(std::ranges::count_if(made, [](const auto& raster) { return !raster->image.isNull(); }), sources.size())
        << "all made, and none again";
    EXPECT_EQ(rasters.madeLast(), 0);
    EXPECT_LE(mostAhead, std::max(1, QThreadPool::globalInstance()->maxThreadCount() / 2));
}

// A frame that needs what waits in the background makes it itself, rather than wait for all that was readied first.
TEST(RastersTest, AFrameMakesWhatItNeedsOfTheBackgroundsBacklogAtOnce)
{
    // The background's first jobs wait until the gate opens: after the frame, or, if the frame waits, after a while.
    std::mutex gate;
    std::condition_variable drawn;
    bool frameDrawn = false;
    bool opened = false;
    std::atomic<int> stuck = 0;
    const auto held = [&]() -> Rasters::Draw {
        return [&](QPainter&) {
            ++stuck;
            std::unique_lock lock(gate);
            drawn.wait(lock, [&] { return opened; });
        };
    };
    const auto quick = [] { return Rasters::Draw([](QPainter&) {}); };
    std::array<char, 12> sources{};
    const auto drawingOf = [&](std::size_t index, const std::function<Rasters::Draw()>& prepare) {
        return Rasters::Drawing{
            .source = &sources.at(index), .bounds = {0, 0, 8, 8}, .file = nullptr, .prepare = prepare};
    };
    const std::size_t last = sources.size() - 1;

    Rasters rasters;
    for (std::size_t index = 0; index < last; ++index)
        rasters.ready(drawingOf(index, held), {}, {0, 0, 8, 8});
    rasters.ready(drawingOf(last, quick), {}, {0, 0, 8, 8});
    rasters.finish(qsizetype(1) << 30);
    while (stuck < std::max(1, QThreadPool::globalInstance()->maxThreadCount() / 2))
        std::this_thread::yield();

    std::thread opener([&] {
        std::unique_lock lock(gate);
        drawn.wait_for(lock, 10s, [&] { return frameDrawn; });
        opened = true;
        drawn.notify_all();
    });
    const auto fromBacklog = rasters.get(drawingOf(last, quick), {}, {0, 0, 8, 8});
    const auto own = rasters.get(drawingOf(0, quick), QTransform::fromScale(2, 2), {0, 0, 16, 16});
    rasters.finish(qsizetype(1) << 30);
    {
        const std::scoped_lock lock(gate);
        EXPECT_FALSE(opened) << "the frame waited for the jobs readied before the one it needed";
        frameDrawn = true;
    }
    drawn.notify_all();
    opener.join();

    EXPECT_FALSE(fromBacklog->image.isNull());
    EXPECT_FALSE(own->image.isNull());
    EXPECT_EQ(rasters.madeLast(), 1) << "only its own counts as new";
}

// A raster that a frame made and that a screen to come is readied with, as a new one would be made, is kept for it
// while the frames make others, rather than dropped by age and made again when the screen shows.
TEST(RastersTest, WhatIsReadiedKeepsTheRasterThatAFrameMadeOfIt)
{
    std::array<char, 6> sources{};
    const auto drawingOf = [&](std::size_t index) {
        return Rasters::Drawing{.source = &sources.at(index), .bounds = {0, 0, 64, 64}, .file = nullptr, .prepare = [] {
                                    return Rasters::Draw([](QPainter&) {});
                                }};
    };
    const QRect whole(0, 0, 64, 64);
    constexpr qsizetype twoRasters = 2 * 64 * 64 * 4;

    Rasters rasters;
    const auto shown = rasters.get(drawingOf(0), {}, whole);
    rasters.finish(twoRasters);
    for (std::size_t other = 1; other < sources.size(); ++other) {
        rasters.ready(drawingOf(0), {}, whole);
        (void)rasters.get(drawingOf(other), {}, whole);
        rasters.finish(twoRasters);
    }
    EXPECT_EQ(rasters.coming(drawingOf(0), {}, whole).raster, shown);
    EXPECT_EQ(rasters.get(drawingOf(0), {}, whole), shown);
    rasters.finish(twoRasters);
    EXPECT_EQ(rasters.madeLast(), 0);
}

// Handing a screenful back to the system takes milliseconds: the last of the pixels that a frame showed go on another
// thread, and a few at once.
TEST(RastersTest, TheLastOfWhatAFrameShowedGoesBesideIt)
{
    std::mutex lock;
    std::map<int, std::thread::id> freedOn;
    const auto rasterOf = [&](int side, int name) {
        auto* pixels = new uchar[std::size_t(side) * side * 4];
        const auto freed = [](void* info) {
            const auto* note = static_cast<std::pair<int, std::function<void(int)>>*>(info);
            note->second(note->first);
            delete note;
        };
        auto* note = new std::pair<int, std::function<void(int)>>(name, [&, pixels](int which) {
            delete[] pixels;
            const std::scoped_lock locked(lock);
            freedOn[which] = std::this_thread::get_id();
        });
        return std::make_shared<const Raster>(
            Raster{.image = QImage(pixels, side, side, QImage::Format_ARGB32_Premultiplied, freed, note)});
    };
    {
        Rasters rasters;
        const auto stillShown = rasterOf(1024, 2);
        std::vector<std::shared_ptr<const Raster>> screenful;
        screenful.push_back(rasterOf(1024, 0));
        screenful.push_back(stillShown);
        rasters.letGo(std::move(screenful));
        std::vector<std::shared_ptr<const Raster>> few;
        few.push_back(rasterOf(16, 1));
        rasters.letGo(std::move(few));
        const std::scoped_lock locked(lock);
        EXPECT_EQ(freedOn.count(2), 0U);
        ASSERT_EQ(freedOn.count(1), 1U);
        EXPECT_EQ(freedOn[1], std::this_thread::get_id()) << "too few to hand on";
    }
    ASSERT_EQ(freedOn.size(), 3U);
    EXPECT_NE(freedOn[0], std::this_thread::get_id());
}

// A raster that fails to draw, whether the background or a frame draws it, fails the frame that shows it and whoever
// composes a screen with it, and leaves nobody waiting for it.
TEST(RastersTest, AnErrorInDrawingReachesWhoeverWaitsForTheRaster)
{
    const auto broken = [] { return Rasters::Draw([](QPainter&) { throw AssetError("art.svg", "no picture red"); }); };
    char source = 0;
    const Rasters::Drawing drawing{.source = &source, .bounds = {0, 0, 8, 8}, .file = nullptr, .prepare = broken};
    const QRect whole(0, 0, 8, 8);
    for (const bool byTheBackground : {true, false}) {
        SCOPED_TRACE(byTheBackground ? "drawn by the background" : "drawn by the frame");
        Rasters rasters;
        rasters.ready(drawing, {}, whole);
        std::function<void()> composing;
        {
            const Handle held = byTheBackground ? Handle() : rasters.pauseBackground();
            rasters.finish(qsizetype(1) << 30);
            composing = rasters.coming(drawing, {}, whole).made;
            ASSERT_TRUE(composing || byTheBackground);
            if (byTheBackground)
                QThreadPool::globalInstance()->waitForDone();
            (void)rasters.get(drawing, {}, whole);
            EXPECT_THROW(rasters.finish(qsizetype(1) << 30), AssetError);
        }
        if (!composing)
            continue;
        std::promise<void> composed;
        std::future<void> done = composed.get_future();
        std::thread([composing, composed = std::move(composed)]() mutable {
            try {
                composing();
                composed.set_value();
            } catch (...) {
                composed.set_exception(std::current_exception());
            }
        }).detach();
        ASSERT_EQ(done.wait_for(10s), std::future_status::ready) << "the composer waits for ever";
        EXPECT_THROW(done.get(), AssetError);
    }
}

} // namespace
} // namespace slot
