#pragma once

#include "core/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace slot {

/// Runs the timers from Qt's event loop, and sleeps between them.
class RealClock final : public Clock {
public:
    RealClock();

    QDateTime calendar() const override { return QDateTime::currentDateTime(); }

private:
    Duration elapsed() const override { return Duration(started_.elapsed()); }
    void timerAdded() override { arm(); }

    void arm();
    void runDue();

    QElapsedTimer started_;
    QTimer alarm_;
    std::optional<Duration> armedFor_;
};

} // namespace slot
