#include "standin/rules/Round.h"

#include <array>

namespace slot::standin {
namespace {

enum State { wheelResult = 1, superBonus = 2 };

constexpr int ropeCount = 5;
constexpr Odds superSymbol{.plain = 0.005, .lucky = 0.15};
constexpr double luckyWin = 0.8;

// In total bets.
constexpr int openingWorth = 15;
constexpr std::array gains{2, 3, 4, 5, 7, 10};
constexpr std::array superPrizes{100, 200, 300, 400, 500};
constexpr double meanSuperPrize = 300;

/// Five ropes turn a wheel. Each pull replaces the total: by a higher one, by the super prize, or by nothing.
class QuenviskBonus final : public Round {
public:
    QuenviskBonus(Dice& dice, Money totalBet) : Round(dice, 0), totalBet_(totalBet) {}

    Outcome step(const QString& method, const QJsonObject&) override
    {
        if (method == "startBonusGame" && ropesLeft_ > 0)
            return pull();
        if (method != "stopBonusGame" || ropesLeft_ == ropeCount)
            return std::nullopt;

        ropesLeft_ = 0;
        return QJsonObject{{"state", "bonus_end"}};
    }

private:
    QJsonObject pull()
    {
        const State state = dice_.hit(superSymbol) ? superBonus : wheelResult;
        worth_ = state == superBonus ? dice_.pick(superPrizes) : turnWheel();
        ropesLeft_ = state == superBonus || worth_ == 0 ? 0 : ropesLeft_ - 1;
        prize_ = worth_ * totalBet_;
        return {{"state", state}, {"xBet", worth_}};
    }

    /// The odds make every pull an even bet, so the bonus is worth the same wherever the player stops.
    int turnWheel()
    {
        const int higher = worth_ + dice_.pick(gains);
        const double even = (worth_ - superSymbol.plain * meanSuperPrize) / (1 - superSymbol.plain) / higher;
        return dice_.hit({.plain = even, .lucky = luckyWin}) ? higher : 0;
    }

    Money totalBet_;
    int worth_ = openingWorth;
    int ropesLeft_ = ropeCount;
};

} // namespace

std::unique_ptr<Round> quenviskBonus(Dice& dice, Money totalBet)
{
    return std::make_unique<QuenviskBonus>(dice, totalBet);
}

} // namespace slot::standin
