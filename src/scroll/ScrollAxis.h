#pragma once

#include <optional>

namespace slot {

/// The motion of a scroll window along one axis. Lengths are in pixels of the content, times in milliseconds.
class ScrollAxis {
public:
    void setRange(double contentStart, double contentLength, double windowLength);

    double position() const { return position_; }
    double speed() const { return speed_; }
    double start() const { return start_; }
    double end() const { return start_ + length_ - window_; }
    double length() const { return length_; }
    double window() const { return window_; }

    /// 0 at the start of the range and 1 at its end.
    double relative() const;
    bool bouncing() const { return relative() < 0 || relative() > 1; }

    /// The finger has pulled the window this far.
    void follow(double delta, double dt);
    /// Flies on, or springs back. True when it has come back onto an end, where all motion stops.
    bool coast(double dt);
    /// Heads for the target. True when it is there, or has met an end on the way.
    bool approach(double dt);

    void aimAt(double target);
    void jumpTo(double position);
    void stop();

    int pageInView() const;

private:
    void move(double delta, double dt, double maxSpeed, bool forced);

    double start_ = 0;
    double length_ = 0;
    double window_ = 0;
    double position_ = 0;
    double speed_ = 0;
    double oneBack_ = 0;
    double twoBack_ = 0;
    double target_ = 0;
    double targetSpeed_ = 0;
};

} // namespace slot
