#include "standin/rules/Round.h"

#include <QJsonArray>

namespace slot::standin {
namespace {

constexpr int barrelCount = 5;
constexpr int dearestItem = 5; // item k is worth k total bets
constexpr Odds barrelIsFull{.plain = 0.8, .lucky = 0.85};
// Their mean is 1, so staking an item is an even bet.
constexpr Weighted multipliers[]{{0, 50}, {1, 18}, {2, 20}, {3, 9}, {5, 3}};

/// Barrels, whose items may each be staked once; then the whole total on the devil's red or black.
class BrasmoltBonus final : public Round {
public:
    BrasmoltBonus(Dice& dice, Money totalBet) : Round(dice, 0), totalBet_(totalBet)
    {
        for (int i = 0; i < barrelCount; ++i)
            barrels_ += dice.hit(barrelIsFull) ? 1 + dice.below(dearestItem) : 0;

        // The client opens the barrels without asking, in this order, up to the first empty one.
        for (const QJsonValue item : std::as_const(barrels_)) {
            if (item == 0)
                break;
            unstaked_.push_back(item.toInt());
            prize_ += item.toInt() * totalBet;
        }
    }

    void announce(QJsonObject& spin) const override { spin["bonus_prize"] = barrels_; }

    Outcome step(const QString& method, const QJsonObject& request) override
    {
        if (method == "startBonusGame")
            return stakeItem(request);
        if (method != "startBonusRisk")
            return std::nullopt;

        Outcome card = guessColour(request);
        if (card)
            unstaked_.clear();
        return card;
    }

private:
    Outcome stakeItem(const QJsonObject& request)
    {
        const auto item = oneOf(request["tile"], unstaked_);
        if (!item)
            return std::nullopt;

        unstaked_.erase(std::ranges::find(unstaked_, *item));
        const int multiplier = dice_.draw(multipliers);
        prize_ += *item * totalBet_ * (multiplier - 1);
        return QJsonObject{{"state", "play"}, {"xBet", multiplier}};
    }

    Money totalBet_;
    QJsonArray barrels_;
    std::vector<int> unstaked_;
};

} // namespace

std::unique_ptr<Round> brasmoltBonus(Dice& dice, Money totalBet)
{
    return std::make_unique<BrasmoltBonus>(dice, totalBet);
}

} // namespace slot::standin
