/*
 * Works out how a scroll window moves along one axis from one time step to the next. Dragging,
 * free flight and a forced animation each compute a wanted shift and hand it to one mover, which
 * caps the speed, settles on the ends and records the last two positions. Free flight takes its
 * velocity from those two, so it carries on from the drag before it.
 */
#include "scroll/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace slot {
namespace {

constexpr double SCROLLING_MIN_AMPLITUDE = 1;
constexpr double SCROLLING_MIN_SPEED = 0.5;
constexpr double SCROLLING_MAX_SPEED = 4;
constexpr double FREE_SCROLLING_FRICTION_COEF = 0.0015;
constexpr double BOUNCING_FRICTION_COEF = 3;
constexpr double BOUNCING_SPRING_RATE = 0.03;
constexpr double BOUNCING_FINGER_SLOW_DOWN_COEF = 0.1;
constexpr double FORCED_ANIMATED_SCROLLING_MIN_DURATION = 150;
constexpr double FORCED_ANIMATED_SCROLLING_MAX_SPEED = 8;

// The spring pulls to a point inside the range, so that the window crosses the end instead of creeping up on it.
constexpr double springInset = 10;

} // namespace

void ScrollAxis::setRange(double contentStart, double contentLength, double windowLength)
{
    start_ = contentStart;
    // The range is at least as long as the window, so end() never lies before start().
    length_ = std::max(contentLength, windowLength);
    window_ = windowLength;
}

double ScrollAxis::relative() const
{
    if (length_ > window_)
        return (position_ - start_) / (length_ - window_);
    // With no room to scroll, the fraction above would divide by zero. Here -1 and 2 merely mean
    // before and after the range, so that bouncing() still works.
    if (position_ == start_)
        return 0;
    return position_ < start_ ? -1 : 2;
}

void ScrollAxis::follow(double delta, double dt)
{
    move(bouncing() ? delta * BOUNCING_FINGER_SLOW_DOWN_COEF : delta, dt, SCROLLING_MAX_SPEED, false);
}

bool ScrollAxis::coast(double dt)
{
    // One implicit step of a mass on a damped spring; inside the range there is only friction.
    const double f = bouncing() ? BOUNCING_FRICTION_COEF : FREE_SCROLLING_FRICTION_COEF;
    const double k = bouncing() ? BOUNCING_SPRING_RATE : 0;
    const double rest = relative() < 0 ? start_ + springInset : end() - springInset;
    const double inertia = 1 / (dt * dt);
    // Needs dt above zero. Inside the range, with dt 10 and positions 0 then 10, next is about
    // 19.85: the last shift again, less a little friction.
    double next = (oneBack_ * (f / dt + 2 * inertia) - twoBack_ * inertia + k * rest) / (inertia + f / dt + k);

    const bool backAtStart = oneBack_ < start_ && next > start_;
    const bool backAtEnd = oneBack_ > end() && next < end();
    if (backAtStart || backAtEnd)
        next = backAtStart ? start_ : end();
    move(next - position_, dt, SCROLLING_MAX_SPEED, false);
    return backAtStart || backAtEnd;
}

bool ScrollAxis::approach(double dt)
{
    const double goal = bouncing() ? target_ : std::clamp(target_, start_, end());
    move(goal - position_, dt, targetSpeed_, true);
    return position_ == goal;
}

void ScrollAxis::aimAt(double target)
{
    target_ = target;
    // 600 pixels go at 4 per millisecond; 3000 would need 20, are held to 8 and take 375 ms.
    targetSpeed_ = std::min(FORCED_ANIMATED_SCROLLING_MAX_SPEED,
                            std::abs(target - position_) / FORCED_ANIMATED_SCROLLING_MIN_DURATION);
}

void ScrollAxis::jumpTo(double position)
{
    position_ = position;
    stop();
}

void ScrollAxis::stop()
{
    speed_ = 0;
    oneBack_ = twoBack_ = position_;
}

int ScrollAxis::pageInView() const
{
    // Counts the page under the middle of the window: with start 0 and window 100, position 49
    // gives 0 and 50 gives 1.
    return int((position_ - start_ + window_ / 2) / window_);
}

void ScrollAxis::move(double delta, double dt, double maxSpeed, bool forced)
{
    const double from = position_;
    // approach() compares positions for equality, so a shift that reaches an end within rounding
    // error is put exactly on it.
    const auto landsOn = [&](double place) { return std::abs(from + delta - place) < 1e-9; };

    if (std::abs(delta) > maxSpeed * dt)
        position_ += std::copysign(maxSpeed * dt, delta);
    else if (landsOn(start_) || landsOn(end()))
        position_ = landsOn(start_) ? start_ : end();
    else if (forced)
        position_ = target_;
    else if (std::abs(delta) >= SCROLLING_MIN_AMPLITUDE)
        position_ += delta;

    // Averaging with the old speed smooths it; below the minimum it becomes exactly zero, which
    // callers can test for.
    speed_ = ((position_ - from) / dt + speed_) / 2;
    if (std::abs(speed_) < SCROLLING_MIN_SPEED)
        speed_ = 0;
    twoBack_ = oneBack_;
    oneBack_ = position_;
}

} // namespace slot
