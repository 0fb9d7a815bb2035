#include "standin/rules/Climb.h"

// Four jumps to the top row, with a crown for one fall; then five tries by the lantern.
// The client plays the sixth try, which always meets the crocodile, without asking.
namespace slot::standin {
namespace {

constexpr Weighted onRows[]{{2, 35}, {3, 30}, {5, 22}, {10, 10}, {15, 3}};
constexpr Weighted byLantern[]{{5, 50}, {10, 30}, {15, 12}, {25, 8}};

constexpr Climb::Rules rules{
    .bonus = {.steps = 4, .win = {.plain = 0.7, .lucky = 0.82}, .prizes = onRows},
    .superBonus = {.steps = 5, .win = {.plain = 0.6, .lucky = 0.82}, .prizes = byLantern},
    .extraLifeFrom = 15,
    .winWithExtraLife = {.plain = 0.52, .lucky = 0.75},
};

} // namespace

std::unique_ptr<Round> mirvendelBonus(Dice& dice, Money totalBet)
{
    return std::make_unique<Climb>(dice, totalBet, rules);
}

} // namespace slot::standin
