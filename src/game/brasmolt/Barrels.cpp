// The first stage. The spin has already fixed what the barrels hold, in the order in which they will be opened.
#include "game/brasmolt/Bonus.h"

namespace slot::brasmolt {
namespace {

constexpr int dearestItem = 5;
constexpr int barrelHanging = 2;
constexpr int barrelBursting = 3;
constexpr int itemPassedOver = 2;

constexpr Duration betweenBursts = 400ms;

} // namespace

// Offers the ropes of the closed barrels until an empty one bursts or all five are open. The
// player's choice decides only which barrel bursts; what is in it comes from nextPrize(), in
// order.
Script Bonus::playBarrels()
{
    co_await barrelShowAnim();

    std::vector<int> closed{0, 1, 2, 3, 4};
    while (!closed.empty()) {
        const int barrel = co_await pickRope(closed, false);
        std::erase(closed, barrel);
        const int item = nextPrize();
        explodeBarrel(barrel);
        // Drawn ahead on the frame that showContent() stops at 800 ms later, which is why both use
        // item + 1.
        const std::unique_ptr<Clip> content = mc.at("tiles", barrel).rehearse(item + 1);
        co_await wait(800ms);
        if (item != empty) {
            co_await openBarrel(barrel, item);
            continue;
        }

        showContent(barrel, empty);
        snd.playSoundId("BonusOver");
        Duration lastBurst = 500ms;
        // With three barrels left, the bursts start after 900, 1300 and 1700 ms. fakeBarrel()
        // shows its content 1050 ms after its burst, so the wait below, 1300 or 1800 ms longer
        // than the last delay, outlasts them all.
        for (const int left : closed)
            scope.run(fakeBarrel(left, nextPrize(), lastBurst += betweenBursts));
        co_await wait(lastBurst + (openedBarrels_.empty() ? 1800ms : 1300ms));
        break;
    }
}

Script Bonus::barrelShowAnim()
{
    for (int index = 0; index < barrels; ++index) {
        Clip& barrel = mc.at("barrel", index);
        for (int step = 1; step <= 3; ++step) {
            co_await wait(50ms);
            if (step == 1)
                snd.playSoundId("BarrelAppear");
            barrel.gotoAndStop(barrelHanging);
            barrel["showing"].gotoAndStop(step);
            barrel.show();
        }
    }
}

// An entry outside 1 to 5 and a list that has run out both count as empty: {3, 7} yields 3, then
// 0, then 0 again.
int Bonus::nextPrize()
{
    const int entry = attempt_ < prizeArr_.size() ? prizeArr_[attempt_++] : empty;
    return entry >= 1 && entry <= dearestItem ? entry : empty;
}

void Bonus::explodeBarrel(int barrel)
{
    snd.playSoundId("BarrelExplode");
    mc.at("barrel", barrel).gotoAndStop(barrelBursting);
    mc.at("barrel", barrel)["hidden"].gotoAndPlay(1);
}

Clip& Bonus::showContent(int barrel, int item)
{
    Clip& content = mc.at("tiles", barrel);
    content.gotoAndStop(item + 1);
    content.show();
    return content;
}

Script Bonus::openBarrel(int barrel, int item)
{
    const Money worth = allbet() * item;
    openedBarrels_[barrel] = item;
    // The total grows at once; the shown one follows after the picture. With an allbet() of 30,
    // item 4 adds 120, and playTiles() works out the same worth again from the stored item.
    totalWin_ += worth;

    const Clip& content = showContent(barrel, item);
    content["win"].show();
    content["win.num"].setNumber(worth);
    mc["prizeWonTxt"].setNumber(worth);
    co_await wait(500ms);
    addToShownTotal(worth);
}

/// Shows what the player has missed.
Script Bonus::fakeBarrel(int barrel, int item, Duration delay)
{
    co_await wait(delay);
    explodeBarrel(barrel);
    co_await wait(1050ms);
    Clip& picture = showContent(barrel, item).at("tile", item);
    picture.gotoAndStop(itemPassedOver);
    picture["hidden"].gotoAndPlay(1);
}

} // namespace slot::brasmolt
