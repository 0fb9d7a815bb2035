#pragma once

#include "standin/rules/Round.h"

namespace slot::standin {

/// A bonus of so many steps, and a super bonus for whoever gets through it.
/// Each step adds a prize or ends it all; what was won stays won.
class Climb final : public Round {
public:
    struct Stage {
        int steps;
        Odds win;
        std::span<const Weighted> prizes; ///< in total bets
    };

    struct Rules {
        Stage bonus;
        Stage superBonus;
        Money extraLifeFrom;   ///< the total bet from which one lost step of the bonus is forgiven
        Odds winWithExtraLife; ///< lower than the plain odds, or large bets would return more than they stake
    };

    Climb(Dice& dice, Money totalBet, const Rules& rules);
    Outcome step(const QString& method, const QJsonObject& request) override;

private:
    Outcome attempt(Stage& stage);

    Money totalBet_;
    Stage bonus_;
    Stage superBonus_;
    bool extraLife_;
    bool lost_ = false;
};

} // namespace slot::standin
