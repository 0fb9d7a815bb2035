/*
 * Animates figures by moving their picture strips on a timer, and sets the cat and the candle
 * looping in the scope that the caller passes.
 */
#include "game/brasmolt/Figures.h"

namespace slot::brasmolt {
namespace {

constexpr FrameTable catAnimation{hold(1, 12), 2, 2, 1, 1, 3, 3, 1, 1};
constexpr FrameTable candleAnimation{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 3, 3, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1,
                                     2, 4, 4, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1};

} // namespace

// The figure and the table are held by reference across the waits, so both must outlive the
// script.
Script stripFrames(Clip& figure, const FrameTable& table, int pictureHeight, Duration period)
{
    Clip& list = figure["list"];
    for (const int picture : table) {
        co_await wait(period);
        // Picture 2 of a strip with pictures 92 high puts its top at -184.
        list.setY(-picture * pictureHeight);
    }
}

Script loopStripFrames(Clip& figure, const FrameTable& table, int pictureHeight, Duration period)
{
    while (true)
        co_await stripFrames(figure, table, pictureHeight, period);
}

void startCatAndCandle(Clip& screen, Scope& scope)
{
    scope.run(loopFrames(screen["cat"], catAnimation, 500ms));
    scope.run(loopStripFrames(screen["candle"], candleAnimation, 92, 250ms));
}

} // namespace slot::brasmolt
