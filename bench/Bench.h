#pragma once

#include "desktop/Settings.h"
#include "stage/Library.h"

#include <QSize>

#include <chrono>

namespace slot::bench {

class Stopwatch {
public:
    double ms() const { return std::chrono::duration<double, std::milli>(Time::now() - start_).count(); }

private:
    using Time = std::chrono::steady_clock;
    Time::time_point start_ = Time::now();
};

/// The value that this share of them does not exceed.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values.at(std::size_t(share * double(values.size() - 1)));
}

/// The cost of each frame in a 1920 × 1080 window, with the client on the virtual clock: "copy MS", the time of one
/// full-screen copy to compare them with, and then a table row for each scene, with the server next door, 5 ms away and
/// 50 ms away.
void measureFrames();
/// The same scenes in a window of this size, printing a hash of every frame that draws anything instead of its cost.
void hashFrames(QSize size);

// These print "NAME VALUE" lines for scripts/bench, which starts them several times and compares.

/// The client on the desktop against a server: its start, and then the opening of that game, a spin, its help and the
/// way back to the lobby, with how long the main thread is held at most in each; in a window of the stage's own size
/// unless another is given, and then without the start.
void measureOpening(const Settings& settings, const QString& game, std::future<std::unique_ptr<Library>> library,
                    std::optional<QSize> size = {});
/// The same client over a longer time: left alone in the lobby, then opening and closing games, and then in each game
/// once more; in a window of the stage's own size unless another is given, and then without the idling.
void measureEndurance(const Settings& settings, std::future<std::unique_ptr<Library>> library,
                      std::optional<QSize> size = {});

} // namespace slot::bench
