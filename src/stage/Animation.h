#pragma once

#include "core/Script.h"
#include "stage/Clip.h"
#include "stage/FrameTable.h"

#include <QEasingCurve>

// Each of these is a script, so it ends with its scope. The clip and the table must last as long as it runs.
namespace slot {

/// Gets the number of the tick, from 1, once its entry shows.
using Tick = std::function<void(int)>;

/// Shows entry k of the table k periods after the start.
Script frames(Clip& clip, const FrameTable& table, Duration period, Tick onTick = nullptr);
Script loopFrames(Clip& clip, const FrameTable& table, Duration period);

/// Goes to the frame with that label, and plays the child of the same name from its start.
void playLabelled(Clip& clip, const QString& label);
/// Plays the clip from that frame, as `gotoAndPlay` does, and draws each next frame ahead while one shows: for a clip
/// whose pictures turn or swell anew on every frame. The clip must outlast the handle.
[[nodiscard]] Handle playRehearsed(Clip& clip, int from);

/// Waits for the pointer to go down on the clip.
Event<QPointF> pressOn(Clip& clip);

QEasingCurve backIn(double overshoot);
QEasingCurve backOut(double overshoot);

/// Calls `apply` with values on the way, at once and then every frame; the last call has exactly `to`.
Script tween(double from, double to, Duration duration, QEasingCurve easing, std::function<void(double)> apply);
Script tweenY(Clip& clip, double from, double to, Duration duration, QEasingCurve easing = QEasingCurve::OutQuad);
Script tweenRotation(Clip& clip, double from, double to, Duration duration);

/// Transitions that take a clip away. It ends up hidden.
Script pixelDissolve(Clip& clip, Duration duration, int columns);
Script blinds(Clip& clip, Duration duration, int strips);

} // namespace slot
