#pragma once

#include "desktop/Settings.h"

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
    std::ranges::sort(values);
    return values.at(std::size_t(share * double(values.size() - 1)));
}

/// The cost of each frame in a 1920 × 1080 window, with the client on the virtual clock.
void measureFrames();

// These print "NAME VALUE" lines for scripts/bench, which starts them several times and compares.

/// Only a window, in a program with the same libraries.
void measureEmptyWindow();
/// The client on the desktop against a server: its start, and then the opening of that game.
void measureOpening(const Settings& settings, const QString& game);
/// The client in its lobby, with the server's list or one of that many games, and after scrolling through it.
void measureLobby(const Settings& settings, int listedGames);
/// The same client over a longer time: left alone in the lobby, and then opening and closing games.
void measureEndurance(const Settings& settings);

} // namespace slot::bench
