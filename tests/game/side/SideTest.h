#pragma once

#include "support/StopwatchTest.h"

namespace slot::test {

/// The ways into and through the card games and the bonuses of Tolvarek and Mirvendel.
class SideTest : public StopwatchTest {
protected:
    /// Presses the button once it works, and marks the moment of the request, which is answered at once. Gives how
    /// long after the press that was.
    Duration ask(const QString& button)
    {
        advanceUntil([&] { return enabledButtons().contains(button); });
        mark();
        const std::size_t before = server.calls.size();
        tap(button);
        const Duration waited = when([&] {
            return std::any_of(server.calls.begin() + std::ptrdiff_t(before), server.calls.end(),
                               [](const auto& call) { return call.method().endsWith("Game"); });
        });
        markWithItsSounds();
        return waited;
    }

    /// Spins into the bonus of Tolvarek or Mirvendel, with a credit of 900 left, and marks its opening.
    void enterBonus()
    {
        spinToBonus(900, 7);
        markWithItsSounds();
    }

    Duration bonusStep(double win, int xBet = 1, double allwin = 0)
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
        markWithItsSounds();
    }

    void superBonusStep(const QString& button, double win, int xBet = 1)
    {
        server.reply("startSuperBonusGame", {{"win", win}, {"xBet", xBet}});
        ask(button);
    }

    void setBet(int bet)
    {
        while (score("bet_per_line_r") != std::to_string(bet))
            tap("bet");
    }
};

} // namespace slot::test
