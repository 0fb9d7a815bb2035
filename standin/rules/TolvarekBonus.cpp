#include "standin/rules/Climb.h"

// Five stones to lift, with a shovel for one collapse; then the eight pieces of the raft.
namespace slot::standin {
namespace {

constexpr Weighted underStones[]{{1, 25}, {2, 30}, {3, 22}, {5, 16}, {10, 7}};
constexpr Weighted raftPieces[]{{2, 25}, {3, 25}, {5, 28}, {10, 17}, {20, 5}};

constexpr Climb::Rules rules{
    .bonus = {.steps = 5, .win = {.plain = 0.75, .lucky = 0.85}, .prizes = underStones},
    .superBonus = {.steps = 8, .win = {.plain = 0.7, .lucky = 0.88}, .prizes = raftPieces},
    .extraLifeFrom = 45,
    .winWithExtraLife = {.plain = 0.6, .lucky = 0.78},
};

} // namespace

std::unique_ptr<Round> tolvarekBonus(Dice& dice, Money totalBet)
{
    return std::make_unique<Climb>(dice, totalBet, rules);
}

} // namespace slot::standin
