/*
 * Plays a bonus as two stages that share one prize and one loss flag. step() opens the second
 * stage only when the first has no steps left.
 */
#include "standin/rules/Climb.h"

namespace slot::standin {

Climb::Climb(Dice& dice, Money totalBet, const Rules& rules)
    : Round(dice, 0),
      totalBet_(totalBet),
      bonus_(rules.bonus),
      superBonus_(rules.superBonus),
      extraLife_(totalBet >= rules.extraLifeFrom)
{
    if (extraLife_)
        bonus_.win = rules.winWithExtraLife;
}

Round::Outcome Climb::step(const QString& method, const QJsonObject&)
{
    if (method == "startBonusGame")
        return attempt(bonus_);
    if (method != "startSuperBonusGame" || bonus_.steps > 0)
        return std::nullopt;

    // An unused life does not carry over into the super bonus.
    extraLife_ = false;
    return attempt(superBonus_);
}

Round::Outcome Climb::attempt(Stage& stage)
{
    if (lost_ || stage.steps == 0)
        return std::nullopt;

    --stage.steps;
    const int multiple = dice_.hit(stage.win) ? dice_.draw(stage.prizes) : 0;
    // With a life left, a miss only spends it; the next miss sets lost_, and later steps are
    // refused.
    if (multiple == 0)
        lost_ = !std::exchange(extraLife_, false);

    const Money win = multiple * totalBet_;
    prize_ += win;
    return QJsonObject{{"win", win}, {"xBet", multiple}, {"allwin", prize_}};
}

} // namespace slot::standin
