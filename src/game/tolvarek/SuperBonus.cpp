/*
 * Plays up to eight rounds: the player picks a side and the server answers. A prize adds to the
 * sum brought over from the first bonus; an answer of 0 ends the game in an explosion that costs
 * nothing already won. Both endings run winDrawFinish in scope, which counts the sum into the
 * credits while they wait.
 */
#include "game/tolvarek/SuperBonus.h"

#include "game/side/Transfer.h"
#include "game/tolvarek/Figures.h"

namespace slot::tolvarek {
namespace {

constexpr SideGame::Frame frame{
    .screen = "SuperBonusGameTolvarek", .slot = "super_bonus", .refusal = {{" Доступ закрыт"}}};
constexpr Cue superBonusBackground{.key = "SuperBonusBackground", .volume = 0.3, .loop = Cue::endless};

// attempt_ starts at 1 and rises with each answer, so eight prizes bring it to 9.
constexpr int finishedRaft = 9;
constexpr int blastStart = 2;

constexpr FrameTable arrVoronaAnim{1, 2};
constexpr FrameTable arrShoreSmokeAnim{hold(1, 8), 2, 3};
constexpr FrameTable arrVolnaAnim{hold(1, 11), 2, 3, hold(4, 3), 5, 6};

} // namespace

SuperBonus::SuperBonus(GameReel& reelGame, Money winall) : SideGame(reelGame, frame), totalWin_(winall)
{
    showFigures(mc, ref, totalWin_);
    scope.run(loopFrames(mc["ment"], arrMentAnim, 800ms));
    scope.run(loopFrames(mc["smoke"], arrShoreSmokeAnim, 180ms));
    scope.run(loopFrames(mc["volna"], arrVolnaAnim, 80ms));
    scope.run(loopFrames(mc["vorona"], arrVoronaAnim, 350ms));
    snd.play(superBonusBackground);
}

std::unique_ptr<Clip> SuperBonus::rehearse(GameReel& reelGame, Money winall)
{
    // Dressed separately below, since a Dress has no parameter for the sum won.
    std::unique_ptr<Clip> screen = SideGame::rehearse(reelGame, frame);
    showFigures(*screen, reelGame, winall);
    return screen;
}

void SuperBonus::showFigures(Clip& screen, const GameReel& reelGame, Money winall)
{
    screen["credits"].setNumber(whole(reelGame.credit()));
    screen["bonusWonTxt"].setNumber(winall);
}

SuperBonus::~SuperBonus()
{
    snd.stop(superBonusBackground.key);
}

Task<Money> SuperBonus::play()
{
    while (attempt_ < finishedRaft) {
        Clip* side = co_await bonusPlay();
        // The side may blow up: the blast's first frame is drawn while the answer comes.
        const std::unique_ptr<Clip> blast = (*side)["boom"].rehearse(blastStart);
        const Prize prize = co_await askPrize("startSuperBonusGame");
        // Raised before either scene, so the first round is offered on frame 1 but hides item2,
        // and its prize sets plot to frame 2.
        ++attempt_;
        if (prize.win == 0) {
            co_await explode(*side);
            co_return totalWin_;
        }
        co_await showPrize(prize, *side);
    }
    co_await sailAway();
    co_return totalWin_;
}

Task<Clip*> SuperBonus::bonusPlay()
{
    Choice choice(btn);
    for (int option = 0; Clip * side : sides_) {
        side->gotoAndStop(attempt_);
        // Options are numbered in the order of sides_, so the choice made is an index into it.
        choice.offer(option++, side->name());
    }
    const int chosen = co_await choice.made();
    co_return sides_.at(chosen);
}

Script SuperBonus::showPrize(Prize prize, Clip& side)
{
    totalWin_ += prize.win;
    side.at("item", attempt_).hide();
    snd.playSoundId("SvistSuperBtn");
    mc["prizeWonTxt"].setNumber(prize.win);

    co_await wait(500ms);
    co_await transfer(mc["prizeWonTxt"], mc["bonusWonTxt"], prize.xBet, 50ms, totalWin_);
    snd.playSoundId("TransferWin");
    hideItems();

    co_await wait(400ms);
    snd.playSoundId("KamniHidden");
    mc["plot"].gotoAndStop(attempt_);
    co_await wait(300ms);
}

Script SuperBonus::explode(Clip& side)
{
    snd.playSoundId("BoomSuperBonus");
    const Handle blast = playRehearsed(side["boom"], blastStart);
    scope.run(winDrawFinish());
    // winDrawFinish takes up to about 500 ms + 10 * 200 ms = 2.5 s. With a shorter wait the game
    // and its scope would end in mid-count.
    co_await wait(3s);
}

Script SuperBonus::sailAway()
{
    scope.run(winDrawFinish());
    scope.after(700ms, [this] {
        // This forgets the key, so the stop in the destructor finds no channel and, under
        // emptyStopSilences, ends every sound.
        snd.stop(superBonusBackground.key);
        snd.playSoundId("CompleteSuperBonus");
    });
    co_await wait(5500ms);
}

Script SuperBonus::winDrawFinish()
{
    co_await wait(500ms);
    hideItems();
    // With a total bet of 10, a sum of 50 takes 5 ticks and 51 takes 10.
    const int ticks = totalWin_ > 5 * allbet() ? 10 : 5;
    co_await transfer(mc["bonusWonTxt"], mc["credits"], ticks, 200ms, credits_ + totalWin_);
}

void SuperBonus::hideItems()
{
    for (const Clip* side : sides_)
        side->at("item", attempt_).hide();
}

} // namespace slot::tolvarek
