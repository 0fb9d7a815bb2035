#pragma once

#include "standin/rules/Game.h"

#include <map>

namespace slot::standin {

constexpr Money demoCredit = 5000;

/// The money of one mode.
struct Purse {
    Money credit = 0;     ///< without the prize of the open round
    Money jackpotWin = 0; ///< won, but the player's only once claimed
};

struct Account {
    QString password;
    bool realMode = false;
    Purse demo{.credit = demoCredit};
    Purse real;

    // One round at most is open, so that a prize spent in one game cannot still be risked in another.
    std::unique_ptr<Round> round;
    const Game* roundGame = nullptr;
    std::map<const Game*, QJsonObject> lastAnswers;

    Money lastPayOut = 0; ///< 0 again once money has come in

    Purse& purse() { return realMode ? real : demo; }
    const Purse& purse() const { return realMode ? real : demo; }
    Money ledger() const { return purse().credit + (round ? round->prize() : 0); }

    /// Closes the open round; its prize becomes credit.
    void settle()
    {
        purse().credit = ledger();
        round.reset();
    }
};

} // namespace slot::standin
