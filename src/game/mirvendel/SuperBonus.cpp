/*
 * Plays the last stage of a bonus: a lantern swings between two sides, and the player stops it to
 * learn what is hidden there. `play` repeats `bonusPlay`, the question to the server and
 * `glimpAnim` until no prize comes, then shows the crocodile and counts the prizes over to the
 * total. `fanarAnim` leaves the chosen side in `kurs_`, and the scenes that follow play on that
 * clip. The blinking eyes run beside all this in the game's scope.
 */
#include "game/mirvendel/SuperBonus.h"

#include "game/mirvendel/Marsh.h"
#include "game/side/Transfer.h"

namespace slot::mirvendel {
namespace {

constexpr SideGame::Frame frame{
    .screen = "SuperBonusGameGlimp", .slot = "super_bonus", .refusal = {{" Доступ закрыт"}}};
constexpr Cue superBonusGameBackground{.key = "SuperBonusBg", .volume = 0.3, .loop = Cue::endless};
constexpr Cue superBonusLoss{"SuperBonusLoss", 0.7};

constexpr int mostPrizes = 5;
constexpr int sideWithCrocodile = 2;
constexpr int sideWithPrize = 3;

constexpr FrameTable arrFanarAnimLeft{1, 2, 3};
constexpr FrameTable arrFanarAnimRight{3, 2, 1};
constexpr FrameTable arrGlimpAnim{1, 2, hold(3, 6), 4, 4, hold(5, 20)};
constexpr FrameTable arrKrokodilAnim{range(1, 6), hold(7, 10)};

// The last value is recognised by comparison, so no other entry may equal it.
constexpr std::array blinkDelays{500ms, 700ms, 1000ms, 1500ms, 2000ms, 2200ms}; // no eyes show during the last

} // namespace

SuperBonus::SuperBonus(GameReel& reelGame, Money winall) : SideGame(reelGame, frame), totalWin_(winall)
{
    showFigures(mc, ref, totalWin_);
    snd.play(superBonusGameBackground);
    scope.run(glazaAnim());
}

std::unique_ptr<Clip> SuperBonus::rehearse(GameReel& reelGame, Money winall)
{
    std::unique_ptr<Clip> screen = SideGame::rehearse(reelGame, frame);
    showFigures(*screen, reelGame, winall);
    return screen;
}

void SuperBonus::showFigures(Clip& screen, const GameReel& reelGame, Money winall)
{
    screen["credits"].setNumber(whole(reelGame.credit()));
    screen["betPerLine"].setNumber(reelGame.bets().get_total_bet());
    screen["bonusWonTxt"].setNumber(winall);
}

SuperBonus::~SuperBonus()
{
    snd.stop(superBonusGameBackground.key);
}

Task<Money> SuperBonus::play()
{
    co_await wait(1200ms);
    for (int prizes = 0;; ++prizes) {
        co_await bonusPlay();
        // After five prizes the player points a sixth time, but the server isn't asked: the
        // crocodile is certain.
        if (prizes == mostPrizes)
            break;
        const Prize prize = co_await askPrize("startSuperBonusGame");
        if (prize.win == 0)
            break;
        // The total is complete here. What `drawPrizeWon` does later changes only the figures on
        // the screen.
        totalWin_ += prize.win;
        co_await glimpAnim(prize);
    }
    co_await krokodilAnim();
    if (mc["prizeWonTxt"].number() > 0)
        co_await drawPrizeWon();
    co_return totalWin_;
}

Script SuperBonus::glazaAnim()
{
    co_await wait(700ms);
    while (true) {
        const Duration delay = random().pick(blinkDelays);
        // Hides both pairs of eyes first, so that at most one shows until the next turn.
        showAll("glaz", 1, 2, false);
        mc.at("glaz", 1 + random().below(2)).setVisible(delay != blinkDelays.back());
        co_await wait(delay);
    }
}

/// Swings from side to side for ever; `start` works while it rests.
Script SuperBonus::fanarAnim()
{
    while (true) {
        btn.disable("start");
        // The lantern's frame is its memory: a swing to the left ends on frame 3 and one to the
        // right on 1, so each starts where the last stopped, even in a later `bonusPlay`.
        const bool toLeft = fanar_.currentFrame() == 1;
        // Set before the swing, while `start` is disabled, so that a press finds the side at which
        // the lantern rests.
        kurs_ = &mc[toLeft ? "left" : "right"];
        co_await frames(fanar_, toLeft ? arrFanarAnimLeft : arrFanarAnimRight, 200ms);
        btn.enable("start");
        co_await wait(1500ms);
    }
}

Script SuperBonus::bonusPlay()
{
    fanar_.show();
    mc["infoFind"].show();

    Choice choice(btn);
    choice.offer(0, "start");
    // A scope of its own ends the endless swing when this method returns. In the game's scope it
    // would go on and change `kurs_` under the scene that follows.
    Scope fanarTimer(scope.clock());
    fanarTimer.run(fanarAnim());
    co_await choice.made();
    mc["infoFind"].hide();
}

Script SuperBonus::glimpAnim(Prize prize)
{
    // Declared before the two fonts that draw into it, so it outlives them.
    const auto super_xBet = mc.open("xBetSuperPrize", "super_xBet");
    super_xBet->moveTo({183, 114});
    super_xBet->hide();
    BitmapFont xBetPrizeTxt(*super_xBet, "xBetPrizeTxt", BonusGlimpFont, {0, 16});
    BitmapFont xBetWin(*super_xBet, "xBetWin", BonusGlimpFont, {225, 16}, BitmapFont::Align::center);
    xBetPrizeTxt.draw_numbers(prize.xBet);
    xBetWin.draw_numbers(prize.win);

    co_await frames(showSide(sideWithPrize, "win"), arrGlimpAnim, 60ms, [&](int tick) {
        if (tick == 1)
            snd.play(scatter.at(0.5));
        if (tick == 2) {
            super_xBet->show();
            mc["infoWin"].show();
            // Gathers the prizes of this stage alone: with 100 brought along and prizes of 20 and
            // 30 it reads 50, while `bonusWonTxt` still reads 100.
            mc["prizeWonTxt"].setNumber(mc["prizeWonTxt"].number() + prize.win);
        }
    });
    mc["infoWin"].hide();
    kurs_->hide();
}

Script SuperBonus::krokodilAnim()
{
    snd.play(superBonusLoss);
    snd.stop(superBonusGameBackground.key);
    snd.play(superBonusLoss.at(0.5));
    // Two ticks of the 150 ms below, timed beside the frames rather than awaited.
    scope.after(2 * 150ms, [this] { mc["infoOver"].show(); });
    co_await frames(showSide(sideWithCrocodile, "loss"), arrKrokodilAnim, 150ms);
}

Script SuperBonus::drawPrizeWon()
{
    snd.play(countingPrize);
    co_await countOver(mc["prizeWonTxt"], mc["bonusWonTxt"], 25, 80ms);
    snd.stop(countingPrize.key);
    co_await wait(200ms);
}

/// Puts the chosen side in the lantern's place, and gives the scene that plays there.
Clip& SuperBonus::showSide(int sideFrame, const QString& scene)
{
    // `kurs_` is null until `fanarAnim` has run, so `bonusPlay` must come before any call.
    fanar_.hide();
    kurs_->gotoAndStop(sideFrame);
    kurs_->show();
    (*kurs_)[scene].gotoAndStop(1);
    return (*kurs_)[scene];
}

} // namespace slot::mirvendel
