// The second stage. Each item may be staked once; the server multiplies its worth, or takes it.
#include "game/brasmolt/Bonus.h"

namespace slot::brasmolt {
namespace {

struct ItemAnimation {
    FrameTable win;
    Duration winPeriod;
    FrameTable loss;
    // Counted in periods of the animation that plays: for the boots, 3 ticks are 210 ms on a win
    // and 180 ms on a loss.
    int soundTick;
};

// Indexed by item - 1, so the rows must stay in item order and cover each item that nextPrize()
// lets through.
constexpr ItemAnimation itemAnimations[] = {
    {.win = {range(1, 15)}, .winPeriod = 60ms, .loss = {range(1, 18)}, .soundTick = 6}, // jug
    {.win = {range(1, 5)}, .winPeriod = 60ms, .loss = {range(1, 5)}, .soundTick = 1},   // fish
    {.win = {range(1, 8)}, .winPeriod = 70ms, .loss = {range(1, 13)}, .soundTick = 3},  // boots
    {.win = {range(1, 7)}, .winPeriod = 60ms, .loss = {range(1, 7)}, .soundTick = 2},   // hat
    {.win = {range(1, 14)}, .winPeriod = 50ms, .loss = {range(1, 13)}, .soundTick = 6}, // wallet
};
constexpr Duration lossPeriod = 60ms;

constexpr int itemLosing = 3;
constexpr int itemWinning = 4;

} // namespace

/// Tells whether the bonus goes on to the cards.
Task<bool> Bonus::playTiles()
{
    mc["msg"].gotoAndStop(stakeItems);
    while (!openedBarrels_.empty()) {
        std::vector<int> offered;
        for (const auto& [barrel, item] : openedBarrels_)
            offered.push_back(barrel);
        const int barrel = co_await pickRope(offered, true);
        // Items not staked are already in totalWin_ from openBarrel(), so leaving early takes them
        // to the cards at their plain worth.
        if (barrel == leave)
            co_return true;

        const int item = openedBarrels_.extract(barrel).mapped();
        const Money stake = allbet() * item;
        // The stake leaves the total before the server is asked, so a bonus that is over keeps
        // only the rest. From 150, a stake of 60 leaves 90; an xBet of 3 then returns 180 and
        // makes 270.
        totalWin_ -= stake;
        const ReplyRecord reply = co_await ask(record("startBonusGame").with("tile", item));
        if (reply.text("state") == "over") {
            co_await wait(2s);
            co_return false;
        }

        // A missing or negative multiplier counts as 0, which is a loss.
        const Money xBet = std::max<Money>(0, reply.number("xBet").value_or(0));
        const Money result = whole(stake * xBet);
        totalWin_ += result;
        co_await xBetShow(mc.at("tiles", barrel), item, xBet);
        mc["prizeWonTxt"].setNumber(result - stake);
        // The gain is copied because stake and result are gone when this runs; the next rope may
        // be on offer by then.
        scope.after(500ms, [this, gain = result - stake] { addToShownTotal(gain); });
    }
    // Longer than the 500 ms above, so the last gain reaches the shown total before the stage
    // ends.
    co_await wait(1500ms);
    co_return totalWin_ > 0;
}

Script Bonus::xBetShow(Clip& content, int item, Money xBet)
{
    content["win"].hide();
    content["xWin"].hide();

    const bool won = xBet > 0;
    const ItemAnimation& animation = itemAnimations[item - 1];
    const Duration period = won ? animation.winPeriod : lossPeriod;
    const QString sound = QString("Tile%1%2").arg(item).arg(won ? "Win" : "Loss");
    Clip& picture = content.at("tile", item);
    picture.gotoAndStop(won ? itemWinning : itemLosing);
    scope.after(animation.soundTick * period, [this, sound] { snd.playSoundId(sound); });
    co_await frames(picture[won ? "win" : "loss"], won ? animation.win : animation.loss, period);

    co_await wait(300ms);
    content["xWin.num"].setNumber(xBet);
    content["xWin"].show();
    content["win"].show();
}

} // namespace slot::brasmolt
