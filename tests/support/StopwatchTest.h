#pragma once

#include "support/GameTest.h"

namespace slot::test {

/// A game that is followed to the millisecond. Every time here counts from the last `mark`.
class StopwatchTest : public GameTest {
protected:
    /// Sets the stopwatch to zero, now or that far ahead, and forgets the sounds so far.
    void mark(Duration ahead = 0ms)
    {
        zero_ = clock.now() + ahead;
        heard.clear();
    }
    /// For something that has just happened: the sounds of this very millisecond are kept.
    void markWithItsSounds()
    {
        zero_ = clock.now();
        std::erase_if(heard, [this](const Heard& sound) { return sound.at < zero_; });
    }

    Duration elapsed() const { return clock.now() - zero_; }
    void advanceTo(Duration time) { advance(time - elapsed()); }

    // These wait, and give the stopwatch's time; an `until` gives the length of the wait.

    Duration when(const std::function<bool()>& done)
    {
        advanceUntil(done);
        return elapsed();
    }
    Duration whenEnabled(const std::string& buttons)
    {
        return when([&] { return enabled() == buttons; });
    }
    Duration whenClosed(const QString& screen)
    {
        untilClosed(screen);
        return elapsed();
    }

    /// An entry of `sounds` or `changes`.
    static std::string at(Duration time, const std::string& what) { return std::to_string(time.count()) + ' ' + what; }

    /// The sounds since the mark, each as "time class volume [from position] [xplays | loop]".
    Log sounds() const
    {
        Log log;
        for (const auto& [time, playback] : heard) {
            QString entry = playback.sound.className + ' ' + QString::number(playback.volume);
            if (playback.offset > 0ms)
                entry += " from " + QString::number(playback.offset.count());
            if (playback.loops == INT_MAX)
                entry += " loop";
            else if (playback.loops > 1)
                entry += " x" + QString::number(playback.loops);
            log.push_back(at(time - zero_, entry.toStdString()));
        }
        return log;
    }

    /// Advances to `end`, and tells each change of the look as "time look".
    Log changes(Duration end, const std::function<std::string()>& look)
    {
        if (end <= elapsed())
            throw std::logic_error("the stopwatch is already past that time");
        Log log;
        for (std::string last = look(); elapsed() < end;) {
            advance(1ms);
            if (const std::string now = look(); std::exchange(last, now) != now)
                log.push_back(at(elapsed(), now));
        }
        return log;
    }
    Log frameChanges(Duration end, const QString& path)
    {
        return changes(end, [&] { return std::to_string(frame(path)); });
    }
    /// Of two texts, as "first/second".
    Log textChanges(Duration end, const QString& first, const QString& second)
    {
        return changes(end, [&] { return text(first) + '/' + text(second); });
    }

    /// The clip's frame after each of so many periods from now.
    Numbers film(const QString& path, int ticks, Duration period)
    {
        Numbers frames;
        for (int tick = 0; tick < ticks; ++tick) {
            advance(period);
            frames.push_back(frame(path));
        }
        return frames;
    }

private:
    Duration zero_{};
};

} // namespace slot::test
