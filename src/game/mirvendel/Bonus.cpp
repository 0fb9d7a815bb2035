/*
 * Plays a bonus in which a figure hops along rows of lilies and leaves each row by a jump whose
 * result the server gives. `play` runs the parts in order: the entrance, `climb`, then the count
 * of the prizes gathered on the way. `climb` repeats hop, question and jump until the top row or a
 * fall ends it. The row in `attempt_` and the place kept by `walk_` decide where the figure and
 * the prizes are drawn, so the row changes only at the end of `jump`.
 */
#include "game/mirvendel/Bonus.h"

#include "game/mirvendel/SuperBonus.h"

#include "game/mirvendel/Marsh.h"
#include "game/reel/CountUp.h"

namespace slot::mirvendel {
namespace {

constexpr SideGame::Frame frame{.screen = "gameBonusGlimp", .slot = "game_bonus", .refusal = {{" Доступ закрыт"}}};
constexpr Cue bonusGameBackground{.key = "BonusBg", .volume = 0.3, .loop = Cue::endless};
constexpr Cue bonusWin{"BonusWin", 0.3};
constexpr Cue bonusLoss{"BonusLoss", 0.3};

constexpr int topRow = 5;
// Indexed by the walk's place, in steps of 97. The prizes use the same columns except the first,
// where they stand at 210 instead of 172.
constexpr std::array<double, 5> arrGlimp_X{172, 269, 366, 463, 560};
constexpr std::array<double, 5> arrGlimp_Y{409, 309, 209, 109, 9};
constexpr std::array<double, 5> arrXbet_X{210, 269, 366, 463, 560};
constexpr std::array<double, 4> arrXbet_Y{419, 319, 219, 119}; // from row 2
constexpr double belowScreen = 500;

constexpr FrameTable arrGlimpShowAnim{2, 3, 3};
constexpr FrameTable arrGlimpAnimRight{range(2, 9)};
constexpr FrameTable arrGlimpAnimLeft{range(10, 17)};
constexpr FrameTable arrGlimpWin{range(18, 22)};
constexpr FrameTable arrGlimpLoss{23, 24, 26, 27, 27, 28, 29, 30, 31, 32, 32, 33,
                                  33, 34, 34, 35, 35, 36, 37, 38, 39, 39, 39, 40};
// Shares its first six frames with `arrGlimpLoss`, so both falls begin alike. Each table has 24
// entries, which is 2.4 s at the 100 ms of `jump`.
constexpr FrameTable arrGlimpLossArrow{23, 24, 26, 27, 27, 28, 41, 42, 43, 43, 44, 44,
                                       45, 45, 44, 44, 45, 45, 43, 42, 46, 47, 48, 49};
constexpr FrameTable arrGlimpSuperAnim{50, 51, 52, 52};

constexpr Duration hopPause = 400ms;
// Three ticks of the 100 ms at which `jump` plays its frames, so the two must change together.
constexpr Duration takeOff = 3 * 100ms;
constexpr Duration flight = 700ms;

} // namespace

Bonus::Bonus(GameReel& reelGame) : SideGame(reelGame, frame)
{
    showFigures(mc, ref);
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
}

Bonus::~Bonus()
{
    snd.stopChannel(bonusGameBackground.key);
}

Task<BonusOutcome> Bonus::play()
{
    co_await glimpShowAnim();
    const bool complete = co_await climb();
    // The super bonus opens once the prizes are counted, and is drawn meanwhile.
    const std::unique_ptr<Clip> superBonus = complete ? SuperBonus::rehearse(ref, totalWin_) : nullptr;

    // With prizes on rows 2 to 4 and the crown spent on the last jump, the climb is complete, yet
    // the last badge hangs at row 4, so the longer pause applies.
    const bool endedOnPrize = !badges_.empty() && badges_.back().holder == &mc.at("prize", topRow);
    snd.stop("SuperBonusBg"); // which is not playing, so this silences everything
    co_await wait(endedOnPrize ? 100ms : 400ms);
    for (Badge& badge : badges_)
        co_await drawPrizeCredits(badge);

    if (complete)
        co_await glimpSuperAnim();
    else
        co_await wait(200ms);
    co_return BonusOutcome{.totalWin = totalWin_, .complete = complete};
}

/// Tells whether he has reached the top row.
Task<bool> Bonus::climb()
{
    walk_.offerStop();
    while (true) {
        co_await glimpMovieAnim();
        const Prize prize = co_await selectRow();

        if (prize.win > 0) {
            co_await jump(arrGlimpWin, bonusWin);
            co_await flyIn(prize);
            // `jump` has already raised `attempt_`: four jumps take it from 1 to 5.
            if (attempt_ == topRow)
                co_return true;
            walk_.offerStop();
            co_await wait(hopPause);
        } else if (std::exchange(extralife_, false)) {
            // The exchange has spent the crown, so the next row without a prize ends the climb. He
            // still goes up a row here, but no badge is added for it.
            co_await jump(arrGlimpLossArrow, bonusLoss);
            if (attempt_ == topRow)
                co_return true;
            co_await wait(700ms);
            walk_.offerStop();
        } else {
            // Set before the jump is awaited, so that the music ends at the same 300 ms at which
            // `jump` plays the loss.
            scope.after(takeOff, [this] { snd.stopChannel(bonusGameBackground.key); });
            co_await jump(arrGlimpLoss, bonusLoss);
            co_return false;
        }
    }
}

Script Bonus::glimpShowAnim()
{
    Clip& glimpShow = mc["glimpShow"];
    co_await wait(260ms);
    co_await frames(glimpShow, arrGlimpShowAnim, 130ms, [&](int) { glimpShow["korona"].setVisible(extralife_); });
    co_await wait(hopPause);
    glimpShow.hide();
    // The entrance is a clip of its own. The walking figure gets its crown before it is shown, so
    // that the two match when they change places.
    wearCrown();
    glimp_.show();
}

/// Hops until the player stops him.
Script Bonus::glimpMovieAnim()
{
    // A stop made during a hop counts once the frames have ended and `arrive` has been called. If
    // the walk is already stopped, no hop plays.
    while (!walk_.stopped()) {
        // The frames carry him to the next lily, and his clip catches up when the next ones begin.
        const FrameTable& hop = walk_.goesRight() ? arrGlimpAnimRight : arrGlimpAnimLeft;
        co_await frames(glimp_, hop, 30ms, [this](int) {
            placeGlimp();
            wearCrown();
        });
        walk_.arrive();
        if (!walk_.stopped())
            co_await wait(hopPause);
    }
}

Task<Bonus::Prize> Bonus::selectRow()
{
    const ReplyRecord reply = co_await ask(record("startBonusGame"));
    // The reply's amount replaces the total; the single prizes are not added up here.
    totalWin_ = reply.amount("allwin");
    co_return Prize::from(reply);
}

Script Bonus::jump(const FrameTable& table, const Cue& sound)
{
    // Runs beside the frames and must fire before `attempt_` goes up, or it would hide the row
    // after the right one. The shortest table, with five entries, lasts 500 ms against its 300. It
    // holds `sound` by reference, so a cue passed in must outlive the delay, as the constants
    // above do.
    scope.after(takeOff, [this, &sound] {
        mc.at("row", attempt_ + 1).hide();
        snd.play(sound);
    });
    co_await frames(glimp_, table, 100ms, [this](int) { placeGlimp(); });
    ++attempt_;
}

Script Bonus::flyIn(Prize prize)
{
    Clip& label = mc.at("xBetLabel", attempt_);
    Clip& multiplier = mc.at("xBetPrize", attempt_);
    Clip& holder = mc.at("prize", attempt_);
    for (Clip* part : {&label, &multiplier, &holder})
        part->moveTo({arrXbet_X.at(walk_.place()), belowScreen});

    BitmapFont xBetPrize(multiplier, "xBetPrize", BonusGlimpFont, {0, -15}, BitmapFont::Align::right);
    xBetPrize.draw_numbers(prize.xBet);
    // The badge keeps the font, because `drawPrizeCredits` draws its digits again as they run
    // down.
    badges_.push_back({prize, &holder, BitmapFont(holder, "xBetWin", BonusGlimpFont, {-7, -15})});
    badges_.back().xBetWin.draw_numbers(prize.win);

    // Row 2 is the first that can hold a prize: after the first jump index 0 gives 419, after the
    // fourth index 3 gives 119.
    const double y = arrXbet_Y.at(attempt_ - 2);
    // Label and multiplier move together: one tween runs in the scope while the other, equally
    // long, is awaited. Both leave before the prize rises to the same height and stays.
    scope.run(tweenY(label, belowScreen, y, flight));
    co_await tweenY(multiplier, belowScreen, y, flight);
    scope.run(tweenY(label, y, belowScreen, flight));
    co_await tweenY(multiplier, y, belowScreen, flight);
    co_await tweenY(holder, belowScreen, y, flight);
}

Script Bonus::drawPrizeCredits(Badge& badge)
{
    Clip& prizeWonTxt = mc["prizeWonTxt"];
    const Money before = prizeWonTxt.number();
    // A count without ticks puts the whole prize on at once. Otherwise the counter goes on from
    // what it shows: at 20, a badge of 30 takes it to 50 while the badge's own digits fall to 0.
    const CountUp sw = CountUp::inTicks(badge.prize.win, badge.prize.xBet);
    prizeWonTxt.setNumber(sw.ticks() > 0 ? before : before + badge.prize.win);
    if (sw.ticks() > 0) {
        snd.play(countingPrize);
        co_await sw.run(60ms, [&](const CountUp::Tick& tick) {
            prizeWonTxt.setNumber(before + tick.moved);
            badge.xBetWin.draw_numbers(std::max<Money>(0, tick.left));
        });
        snd.stop(countingPrize.key);
    } else {
        badge.xBetWin.draw_numbers(0);
    }
    badge.holder->setY(belowScreen);
    co_await wait(400ms);
}

Script Bonus::glimpSuperAnim()
{
    snd.play(scatter);
    co_await frames(glimp_, arrGlimpSuperAnim, 100ms, [this](int) {
        placeGlimp();
        wearCrown();
    });
}

void Bonus::placeGlimp()
{
    glimp_.moveTo({arrGlimp_X.at(walk_.place()), arrGlimp_Y.at(attempt_ - 1)});
}

} // namespace slot::mirvendel
