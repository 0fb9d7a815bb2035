/*
 * Carries the bonus from its opening screen to its payout. The constructor fills in the figures
 * and starts the devil, the cat, the candle and the music; play() then awaits the barrels, the
 * tiles and the cards in turn. The stages hand on their state through openedBarrels_ and
 * totalWin_.
 */
#include "game/brasmolt/Bonus.h"

#include "game/brasmolt/Figures.h"

namespace slot::brasmolt {
namespace {

constexpr SideGame::Frame frame{.screen = "gameBonusBrasmolt", .slot = "game_bonus", .refusal = {accessDenied}};
constexpr Cue bonusGameBackground{.key = "BonusBackground", .volume = 0.2, .loop = Cue::endless};

constexpr FrameTable devilUp{range(2, 14), 9, 10, 9, 15, range(15, 21), hold(9, 16)};
constexpr FrameTable devilWait{9, 10, hold(9, 41)};
constexpr FrameTable man{3, 4, 4, 5, 5, 5, 6, 6, 7, 8, 9, hold(3, 21)};

constexpr Duration untilBarrels = 21 * 100ms;

} // namespace

Bonus::Bonus(GameReel& reelGame, std::vector<int> prizeArr) : SideGame(reelGame, frame), prizeArr_(std::move(prizeArr))
{
    showFigures(mc, ref);
    mc["msg"].gotoAndStop(openBarrels);

    startCatAndCandle(mc, scope);
    // The devil has a scope of his own, so that playCards() can replace this script without
    // stopping the other figures.
    devil_.run(devilUpAnim());
    snd.playSoundId("DevilAppear");
    snd.play(bonusGameBackground);
}

std::unique_ptr<Clip> Bonus::rehearse(GameReel& reelGame)
{
    return SideGame::rehearse(reelGame, frame, showFigures);
}

void Bonus::showFigures(Clip& screen, const GameReel& reelGame)
{
    Tablo tablo(screen);
    tablo.showCredit(reelGame.credit());
    tablo.showBets(reelGame.bets().bet(), reelGame.bets().play_lines());
}

Bonus::~Bonus()
{
    snd.stop(bonusGameBackground.key);
}

Task<Money> Bonus::play()
{
    // Each stage's message shows whole at once, between two frames.
    const std::unique_ptr<Clip> stakingMessage = mc["msg"].rehearse(stakeItems);
    co_await wait(untilBarrels);
    co_await playBarrels();
    if (openedBarrels_.empty())
        co_return 0;
    const std::unique_ptr<Clip> cardsMessage = mc["msg"].rehearse(guessCard);
    const bool toCards = co_await playTiles();
    if (toCards)
        co_await playCards();
    // The stages keep totalWin_ up to date themselves, so it is right after collecting, after a
    // lost tile and after a wrong card, which leaves it at 0.
    co_return totalWin_;
}

Script Bonus::devilUpAnim()
{
    co_await frames(mc["devil"], devilUp, 100ms, [this](int tick) {
        if (tick == 9) {
            mc["man"].gotoAndStop(2);
            scope.run(loopFrames(mc["man"], man, 250ms));
        }
        if (tick == 17)
            snd.playSoundId("DevilMagic");
    });
    co_await loopFrames(mc["devil"], devilWait, 100ms);
}

/// Each barrel answers to its rope and to the line button below it.
Task<int> Bonus::pickRope(std::vector<int> offered, bool mayLeave)
{
    Choice choice(btn);
    if (mayLeave)
        choice.offer(leave, "start");
    for (const int barrel : offered) {
        mc.at("rope", barrel).show();
        // Rope and line button carry the same number, so the caller gets the barrel whichever was
        // used.
        choice.offer(barrel, mc.at("rope", barrel));
        choice.offer(barrel, btn.line(barrel));
    }
    const int picked = co_await choice.made();
    showAll("rope", 0, barrels - 1, false);
    co_return picked;
}

void Bonus::addToShownTotal(Money gain)
{
    snd.playSoundId("TakeWin");
    // The field itself stores the shown total, apart from totalWin_. A lost item comes in as a
    // negative gain: 150 shown and a gain of -60 leave 90.
    mc["bonusWonTxt"].setNumber(mc["bonusWonTxt"].number() + gain);
    mc["prizeWonTxt"].setText({});
}

} // namespace slot::brasmolt
