#pragma once

#include "core/Numbers.h"
#include "standin/rules/Dice.h"

namespace slot::standin {

/// The pot that all players of one mode share.
class Jackpot {
public:
    Money sum() const { return opening + whole(staked_ / stakePerCredit); }

    void feed(Money stake) { staked_ += stake; }
    /// One more credit, as if somebody else were playing.
    void creep() { feed(stakePerCredit); }

    /// Mostly 0; otherwise the whole pot, which starts again. The chance grows with the stake.
    Money draw(Dice& dice, Money stake)
    {
        if (!dice.hit({.plain = stake / stakePerWin, .lucky = 0.08}))
            return 0;
        const Money won = sum();
        staked_ = 0;
        return won;
    }

private:
    static constexpr Money opening = 10'000;
    static constexpr Money stakePerCredit = 100;
    static constexpr Money stakePerWin = 1'000'000;

    Money staked_ = 0;
};

} // namespace slot::standin
