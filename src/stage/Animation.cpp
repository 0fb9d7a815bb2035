#include "stage/Animation.h"

#include <QHash>

#include <cmath>

namespace slot {
namespace {

QEasingCurve back(QEasingCurve::Type type, double overshoot)
{
    QEasingCurve curve(type);
    curve.setOvershoot(overshoot);
    return curve;
}

/// Where cell `index` of `count` begins on a side of that length.
int edge(double index, int count, int length)
{
    return int(index * length / count);
}

QRegion regionOf(const std::vector<QRect>& rows, QPoint corner)
{
    QRegion region;
    region.setRects(rows.data(), int(rows.size()));
    return region.translated(corner);
}

QRegion dissolved(const QRect& area, int columns, double gone)
{
    // Keeps the cells about square: 20 columns on an area of 200 by 100 give 10 rows. A very flat
    // area still gets one.
    const int rows = std::max(1, columns * area.height() / std::max(1, area.width()));
    // A cell's rank depends on its place alone, so one that has gone stays gone as the share
    // rises. At 0.25 the ranks below 256 are gone; at 1 none is left, as the highest rank is 1023.
    const auto stays = [gone](int column, int row) {
        constexpr std::size_t ranks = 1024;
        return double(qHash(row * 1000 + column) % ranks) >= gone * ranks;
    };

    std::vector<QRect> runs;
    for (int row = 0; row < rows; ++row) {
        const int top = edge(row, rows, area.height());
        const int bottom = edge(row + 1, rows, area.height());
        for (int column = 0; column < columns; ++column) {
            // Neighbouring cells that stay become one rectangle, since setRects wants no two that
            // touch side by side. The inner loop halts on a gone cell, which the outer step then
            // passes over; if that was the first cell, the run is empty and dropped.
            const int first = column;
            while (column < columns && stays(column, row))
                ++column;
            const int left = edge(first, columns, area.width());
            if (const QRect run(left, top, edge(column, columns, area.width()) - left, bottom - top); !run.isEmpty())
                runs.push_back(run);
        }
    }
    return regionOf(runs, area.topLeft());
}

QRegion slats(const QRect& area, int strips, double gone)
{
    // With nothing gone the strips would touch each other, and the region is simply the whole
    // area.
    if (gone == 0)
        return area;
    std::vector<QRect> runs;
    for (int strip = 0; strip < strips; ++strip) {
        const int left = edge(strip, strips, area.width());
        // Each strip shrinks towards its left side: of four strips on a width of 100, the second
        // at 0.5 runs from 25 to 37.
        if (const QRect run(left, 0, edge(strip + 1 - gone, strips, area.width()) - left, area.height());
            !run.isEmpty())
            runs.push_back(run);
    }
    return regionOf(runs, area.topLeft());
}

Script transition(Clip& clip, Duration duration, int cells, QRegion (*remains)(const QRect&, int, double))
{
    co_await tween(0, 1, duration, QEasingCurve::OutQuad, [&](double gone) {
        // The stencil copies what it needs, because the clip keeps it after this call has
        // returned.
        clip.setStencil([=](const QRect& area) { return remains(area, cells, gone); });
    });
    // Taken off before hiding, so that the clip is whole when it is shown again.
    clip.setStencil(nullptr);
    clip.hide();
}

} // namespace

Script frames(Clip& clip, const FrameTable& table, Duration period, Tick onTick)
{
    int tick = 0;
    std::unique_ptr<Clip> upcoming; // made ready while the entry before shows
    for (const int frame : table) {
        upcoming = frame == clip.currentFrame() || !clip.onScreen() ? nullptr : clip.rehearse(frame);
        co_await wait(period);
        clip.gotoAndStop(frame);
        if (onTick)
            onTick(++tick);
    }
}

Script loopFrames(Clip& clip, const FrameTable& table, Duration period)
{
    // The waits are all inside `frames`, one for each entry, so the table must have at least one.
    while (true)
        co_await frames(clip, table, period);
}

void playLabelled(Clip& clip, const QString& label)
{
    clip.gotoAndStop(label);
    clip[label].gotoAndPlay(1);
}

Handle playRehearsed(Clip& clip, int from)
{
    clip.gotoAndPlay(from);
    const std::shared_ptr<Clip> next = clip.rehearse(std::min(from + 1, clip.totalFrames()));
    auto moving = std::make_shared<std::vector<Handle>>();
    for (int frame = from + 1; frame < clip.totalFrames(); ++frame)
        moving->push_back(clip.onFrame(frame, [&standIn = *next, frame] { standIn.gotoAndStop(frame + 1); }));
    return Handle([next, moving] {});
}

Event<QPointF> pressOn(Clip& clip)
{
    return Event<QPointF>([&clip](Clock&, auto resume) { return clip.track(Pointer::press, std::move(resume)); });
}

QEasingCurve backIn(double overshoot)
{
    return back(QEasingCurve::InBack, overshoot);
}

QEasingCurve backOut(double overshoot)
{
    return back(QEasingCurve::OutBack, overshoot);
}

Script tween(double from, double to, Duration duration, QEasingCurve easing, std::function<void(double)> apply)
{
    // A duration of zero skips the loop, and with it the division, and goes straight to the end
    // value. A curve that overshoots gives values beyond `to` on the way.
    for (Duration passed = 0ms; passed < duration;) {
        apply(std::lerp(from, to, easing.valueForProgress(double(passed.count()) / double(duration.count()))));
        passed += co_await nextFrame(duration - passed);
    }
    apply(to);
}

Script tweenY(Clip& clip, double from, double to, Duration duration, QEasingCurve easing)
{
    return tween(from, to, duration, std::move(easing), [&clip](double y) { clip.setY(y); });
}

Script tweenRotation(Clip& clip, double from, double to, Duration duration)
{
    return tween(from, to, duration, QEasingCurve::OutQuad, [&clip](double degrees) { clip.setRotation(degrees); });
}

Script pixelDissolve(Clip& clip, Duration duration, int columns)
{
    return transition(clip, duration, columns, dissolved);
}

Script blinds(Clip& clip, Duration duration, int strips)
{
    return transition(clip, duration, strips, slats);
}

} // namespace slot
