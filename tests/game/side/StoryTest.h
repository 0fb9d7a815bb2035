#pragma once

#include "support/GameTest.h"

namespace slot::test {

/// Follows a side game against a stopwatch. Times are milliseconds since the last `mark`.
class WalkTest : public GameTest {
protected:
    /// Restarts the stopwatch, and forgets the sounds from before this moment.
    void mark()
    {
        zero_ = clock.now();
        std::erase_if(heard, [this](const Heard& sound) { return sound.at < zero_; });
    }

    int elapsed() const { return int((clock.now() - zero_) / 1ms); }
    void at(int time) { advance((time - elapsed()) * 1ms); }

    int when(const std::function<bool()>& done)
    {
        advanceUntil(done);
        return elapsed();
    }
    int whenEnabled(const std::string& buttons)
    {
        return when([&] { return enabled() == buttons; });
    }
    int whenClosed(const QString& screen)
    {
        return when([&] { return !find(screen); });
    }

    /// Runs to that time, and gives each change of what `look` sees, as "time:value time:value".
    std::string changes(int until, const std::function<QString()>& look)
    {
        QStringList seen;
        for (QString last = look(); elapsed() < until;) {
            advance(1ms);
            if (const QString now = look(); now != std::exchange(last, now))
                seen.append(QString("%1:%2").arg(elapsed()).arg(now));
        }
        return seen.join(' ').toStdString();
    }
    std::string frameChanges(int until, const QString& path)
    {
        return changes(until, [&] { return QString::number(frame(path)); });
    }
    /// Of two texts, as "first/second".
    std::string textChanges(int until, const QString& first, const QString& second)
    {
        return changes(until, [&] { return clip(first).text() + '/' + clip(second).text(); });
    }

    /// The sounds since the mark, each as "time class volume", and "loop" if it has no end.
    std::vector<std::string> sounds() const
    {
        std::vector<std::string> all;
        for (const auto& [time, playback] : heard)
            all.push_back(QString("%1 %2 %3%4")
                              .arg((time - zero_) / 1ms)
                              .arg(playback.sound.className)
                              .arg(playback.volume)
                              .arg(playback.loops == INT_MAX ? " loop" : "")
                              .toStdString());
        return all;
    }
    bool plays(const QString& soundClass) const { return context.mixer.playing().contains(soundClass); }

    /// Which of the clips `stem` + 0 to `stem` + 9 show, as their digits.
    QString shown(const QString& stem)
    {
        QString digits;
        for (int n = 0; n <= 9; ++n)
            if (shows(stem + QString::number(n)))
                digits += QString::number(n);
        return digits;
    }

    /// Presses the button once it works, and marks the moment of the request, which is answered at once. Gives how
    /// long after the press that was.
    int ask(const QString& button)
    {
        advanceUntil([&] { return QString::fromStdString(enabled()).split(' ').contains(button); });
        mark();
        heard.clear();
        const std::size_t before = server.calls.size();
        tap(button);
        const int waited = when([&] {
            return std::any_of(server.calls.begin() + std::ptrdiff_t(before), server.calls.end(),
                               [](const auto& call) { return call.method().endsWith("Game"); });
        });
        mark();
        return waited;
    }

    /// Spins into the bonus of Tolvarek or Mirvendel, with a credit of 900 left, and marks its opening.
    void enterBonus()
    {
        spinToBonus(900, 7);
        mark();
    }

    int bonusStep(double win, int xBet = 1, double allwin = 0)
    {
        server.reply("startBonusGame", {{"win", win}, {"xBet", xBet}, {"allwin", allwin}});
        return ask("start");
    }

    /// Plays a bonus of so many steps that each win 10, and marks the opening of its super bonus.
    void enterSuperBonus(int steps)
    {
        enterBonus();
        for (int step = 1; step <= steps; ++step)
            bonusStep(10, 1, 10 * step);
        whenClosed("game_bonus");
        mark();
    }

    void setBet(int bet)
    {
        while (score("bet_per_line_r") != std::to_string(bet))
            tap("bet");
    }

    std::string creditWhenIdle()
    {
        untilIdle();
        return score("credit");
    }

private:
    Duration zero_{};
};

} // namespace slot::test
