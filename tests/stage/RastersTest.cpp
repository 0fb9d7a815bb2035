#include "stage/Rasters.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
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
    std::vector<std::shared_ptr<const Raster>> made;
    for (std::size_t index = 0; index < sources.size(); ++index)
        made.push_back(rasters.get(drawingOf(index), {}, {0, 0, 8, 8}));
    rasters.finish(qsizetype(1) << 30);

    EXPECT_EQ(std::ranges::count_if(made, [](const auto& raster) { return !raster->image.isNull(); }), sources.size())
        << "all made, and none again";
    EXPECT_EQ(rasters.madeLast(), 0);
    EXPECT_LE(most, std::max(1, QThreadPool::globalInstance()->maxThreadCount() / 2));
}

} // namespace
} // namespace slot
