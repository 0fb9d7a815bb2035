/*
 * Plays up to five rounds: the figure walks, stops at a stone, and the server's prize decides
 * between a cleared row and a collapse. walk_ keeps his place and direction across rounds, and the
 * frame of the lopata clip tells whether a collapse can still be survived. The scenes are awaited
 * in turn, while loops and late sounds run beside them in scope and end with the game.
 */
#include "game/tolvarek/Bonus.h"

#include "game/tolvarek/SuperBonus.h"

#include "game/side/Transfer.h"
#include "game/tolvarek/Figures.h"

namespace slot::tolvarek {
namespace {

constexpr SideGame::Frame frame{.screen = "gameBonusTolvarek", .slot = "game_bonus", .refusal = {{"Доступ закрыт"}}};
constexpr Cue bonusGameBackground{.key = "BonusBackground", .volume = 0.4, .loop = Cue::endless};

constexpr int rubbleRows = 5;
// One x for each Walk place, so place 2, where he starts, is at 356.
constexpr std::array arrZek_X{226, 291, 356, 421, 486};

constexpr FrameTable arrZekUpAnim{1, hold(2, 7), 3, 3, 4, 4};
constexpr FrameTable arrZekAnimRight{2, 3, hold(4, 3)};
constexpr FrameTable arrZekAnimLeft{6, 7, hold(8, 3)};
constexpr FrameTable arrZekUpperWaitAnim{range(9, 11)};
constexpr FrameTable arrZekUpperAnim{range(12, 15)};
constexpr FrameTable arrZavalLossAnim{range(2, 36)};
constexpr FrameTable arrLopataAnim{range(1, 8)};

constexpr int zekFacingRight = 1;
constexpr int zekFacingLeft = 5;
constexpr int frightAlarmed = 16;
constexpr int frightDucking = 17;
constexpr int lopataReady = 1;
constexpr int lopataSpent = 8;

} // namespace

Bonus::Bonus(GameReel& reelGame) : SideGame(reelGame, frame)
{
    showFigures(mc, ref);
    scope.run(loopFrames(mc["ment"], arrMentAnim, 800ms));
    scope.run(loopFrames(mc["smoke"], arrSmokeAnim, 40ms));
    snd.play(bonusGameBackground);
}

std::unique_ptr<Clip> Bonus::rehearse(GameReel& reelGame)
{
    return SideGame::rehearse(reelGame, frame, showFigures);
}

void Bonus::showFigures(Clip& screen, const GameReel& reelGame)
{
    screen["credits"].setNumber(reelGame.credit());
    screen["betPerLine"].setNumber(reelGame.bets().get_total_bet());
    screen["lopata"].gotoAndStop(reelGame.bets().extralife() ? lopataReady : lopataSpent);
}

Bonus::~Bonus()
{
    snd.stop(bonusGameBackground.key);
}

Task<BonusOutcome> Bonus::play()
{
    co_await zekUpAnim();

    bool buried = false;
    // A collapse that is dug out uses up its attempt and its row as a prize does, so one on the
    // fifth stone still ends the bonus as complete.
    for (int attempt = 1; attempt <= rubbleRows && !buried; ++attempt) {
        co_await zekMovieAnim();
        const Prize prize = co_await selectKamen();
        // A loss shows the fright at once, in a pose of its own.
        const std::unique_ptr<Clip> fright = prize.win > 0 ? nullptr : mc["fright"].rehearse(frightAlarmed);
        co_await upperKamenAnim();

        Clip& row = mc["zaval"].at("row", attempt);
        if (prize.win > 0) {
            co_await showPrize(prize, row);
            continue;
        }
        co_await zekZavalAnim(row);
        // Read before lopataAnim, which moves the clip off its ready frame; a second collapse
        // therefore buries him.
        buried = mc["lopata"].currentFrame() != lopataReady;
        if (!buried)
            co_await lopataAnim();
    }
    // The super bonus opens after this pause, and is drawn during it.
    const std::unique_ptr<Clip> superBonus = buried ? nullptr : SuperBonus::rehearse(ref, totalWin_);
    co_await wait(1s);
    co_return BonusOutcome{.totalWin = totalWin_, .complete = !buried};
}

Script Bonus::zekUpAnim()
{
    Clip& zekUp = mc["zekUp"];
    // Runs beside the frames below: one tick of frame 1 and seven of frame 2 take 800 ms, so the
    // sound goes with frame 3.
    scope.after(8 * 100ms, [this] { snd.playSoundId("Svist"); });
    co_await frames(zekUp, arrZekUpAnim, 100ms);
    zekUp.gotoAndStop(1);
}

/// Walks until the player stops him.
Script Bonus::zekMovieAnim()
{
    // The last round may have left the figure in another pose and the heap and stones hidden, so
    // all are put back first.
    standUp();
    mc["zaval"].show();
    showStones(true);

    // A press is seen only between steps. If it comes on the way from place 2 to 3, arrive still
    // runs, the walk ends at 3, and the placeZek in selectKamen draws him there.
    for (walk_.offerStop(); !walk_.stopped(); walk_.arrive()) {
        // The frames carry him to the next stone, and his clip catches up when the next ones begin.
        const FrameTable& step = walk_.goesRight() ? arrZekAnimRight : arrZekAnimLeft;
        co_await frames(zek_, step, 180ms, [this](int) { placeZek(); });
    }
}

Task<Bonus::Prize> Bonus::selectKamen()
{
    scope.after(2 * 200ms, [this] { snd.playSoundId("ZekUpperStart"); });
    co_await frames(zek_, arrZekUpperWaitAnim, 200ms, [this](int) { placeZek(); });
    // Only the method name is passed, not the stone he stopped at.
    co_return co_await askPrize("startBonusGame");
}

Script Bonus::upperKamenAnim()
{
    co_await frames(zek_, arrZekUpperAnim, 200ms, [this](int tick) {
        // Places count from 0 and the stone clips from 1: at place 2 he lifts k_3.
        if (tick == 1)
            mc.at("k_", walk_.place() + 1).hide();
        if (tick == 2)
            snd.playSoundId("ZekUpperStop");
    });
}

Script Bonus::showPrize(Prize prize, Clip& row)
{
    co_await wait(200ms);
    snd.playSoundId("KamniHidden");
    showStones(false);

    co_await wait(400ms);
    snd.playSoundId("ZavalRow");
    mc["prizeWonTxt"].setNumber(prize.win);
    row.hide();

    co_await wait(500ms);
    snd.playSoundId("TransferWin");
    // Raised first, because transfer ends the field on exactly this total. xBet is the number of
    // ticks: 20 times the bet counts over in about 20 * 50 ms = 1 s.
    totalWin_ += prize.win;
    co_await transfer(mc["prizeWonTxt"], mc["bonusWonTxt"], prize.xBet, 50ms, totalWin_);
}

Script Bonus::zekZavalAnim(Clip& row)
{
    // The walking figure is done; the collapse has its own, which stays until the heap lands on it.
    Clip& fright = mc["fright"];
    fright.moveTo(zek_.position());
    fright.gotoAndStop(frightAlarmed);
    fright.show();
    zek_.hide();
    row.hide();
    // Both come in one frame, with the heap much larger than a frame can draw.
    const std::unique_ptr<Clip> ducking = fright.rehearse(frightDucking);
    const std::unique_ptr<Clip> collapse = mc["zavalLoss"].rehearse(*arrZavalLossAnim.begin());
    co_await wait(200ms);

    fright.gotoAndStop(frightDucking);
    showStones(false);
    snd.playSoundId("ZavalLoss");
    mc["zaval"].hide();
    Clip& zavalLoss = mc["zavalLoss"];
    zavalLoss.gotoAndStop(*arrZavalLossAnim.begin());
    zavalLoss.show();
    // The collapse lasts some 1.7 s, so both timers fire while it runs. The fright clip belongs to
    // the screen, which outlives the scope, so the reference holds.
    scope.after(4 * 50ms, [&fright] { fright.hide(); });
    scope.after(7 * 50ms, [this] { snd.playSoundId("FlyAngel"); });
    co_await frames(zavalLoss, arrZavalLossAnim, 50ms);
}

Script Bonus::lopataAnim()
{
    snd.playSoundId("LopataHidden");
    co_await frames(mc["lopata"], arrLopataAnim, 80ms);
    mc["zavalLoss"].gotoAndStop(1);
    standUp();
}

void Bonus::standUp()
{
    placeZek();
    zek_.gotoAndStop(walk_.goesRight() ? zekFacingRight : zekFacingLeft);
    zek_.show();
}

void Bonus::placeZek()
{
    zek_.setX(arrZek_X.at(walk_.place()));
}

} // namespace slot::tolvarek
