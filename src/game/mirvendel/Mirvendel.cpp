/*
 * Sets up one game on top of `GameReel`: a constant table holds its sounds, layout, bets and
 * timings, and a small subclass adds what a table can't express. That subclass answers the moments
 * of a round with animations and names the side games that a win or a bonus leads to. The constant
 * at the end hands the game to the lobby, which makes it through `prepare`.
 */
#include "game/mirvendel/Mirvendel.h"

#include "game/mirvendel/Bonus.h"
#include "game/mirvendel/Marsh.h"
#include "game/mirvendel/RiskGame.h"
#include "game/mirvendel/SuperBonus.h"

namespace slot::mirvendel {
namespace {

// Cues name a sound by the first string, so a key renamed here must be renamed in the side games
// too. Two keys may lead to one sound, as `JackPotExit` does with `HelpExit`.
constexpr SoundCatalogue::Entry sounds[] = {
    {"Arrow", "GlimpArrow"},
    {"BonusBg", "GlimpBonusBg"},
    {"BonusLoss", "GlimpBonusLoss"},
    {"BonusWin", "GlimpBonusWin"},
    {"Glimp"},
    {"HelpBack"},
    {"HelpExit"},
    {"HelpNext"},
    {"JackPotBg"},
    {"JackPotExit", "HelpExit"},
    {"JackPotVoice"},
    {"RiskGameBg", "GlimpRiskGameBg"},
    {"RiskLoss", "GlimpRiskLoss"},
    {"RiskWin", "GlimpRiskWin"},
    {"SelectBet", "GlimpSelectBet"},
    {"SelectLine", "GlimpSelectLine"},
    {"SelectMaxBet"},
    {"StartReel", "GlimpStartReel"},
    {"StopReel", "GlimpStopReel"},
    {"SuperBonusBg", "GlimpSuperBonusBg"},
    {"SuperBonusLoss", "GlimpSuperBonusLoss"},
    {"TakeWin", "GlimpTakeWin"},
    {"TakeWinBonus", "GlimpTakeWinBonus"},
    {"TransferWin", "GlimpTransferWin"},
    {"WinLines", "GlimpWinLines", 15},
};

// The sound given to `.scatter` is the cue from Marsh.h that the bonus plays at its top row, so a
// change of its volume is heard in both.
constexpr GameTable table{
    .sounds = {sounds},
    .buttons = {.lines = {1, 3, 5, 10, 15}, .reelClick = {44.5, 94.95, 545, 253.95}},
    .reels = {.tile = "glimp_tile_", .tileSize = {95, 85}, .max_tile = 9, .startTravel = 3},
    .bets = {.lines = {.count = 15, .markers = {"ln_"}},
             .volume = 0.1,
             .extraLife =
                 Bets::ExtraLife{
                     .indicator = "arrow", .from = 15, .gained = {"Arrow", 0.1}, .gainedOnRelease = {"Arrow", 0.4}},
             .opensWithLinesHeld = true},
    .spin = {.startReel = {"StartReel", 0.4},
             .stopReel = {"StopReel", 0.4},
             .stopDelay = 280ms,
             .winLine = {"WinLines", 0.4},
             .riskButton = "bet"},
    .scatter = {.symbol = 7, .sound = scatter, .period = 110ms, .scatterAnimArr = {2, 3, 2}},
    .takeWin = {.steps = usualTakeWinSteps(TakeWinStep::betPerLine), .sound = {"TakeWin", 0.7, 20ms}, .quietTicks = 2},
    .help = {"HelpScreenGlimp"},
    .jackpot = {.music = {"JackPotBg", 0.4}, .volumeAtOpening = 0.1, .exit = {"JackPotExit", 0.4}},
    .failures = {.startGame = {{" Доступ закрыт"}}},
};

// Frames 1 to 4, then 2, then a rest of eight ticks on 1: 13 ticks, or 2.34 s a round at 180 ms.
constexpr FrameTable puzoAnimation{range(1, 4), 2, hold(1, 8)};
constexpr FrameTable liliaAnimation{1, 2};
// One of the two is drawn by lot for each spin; they differ only in the frame they end on, 3 or 4.
constexpr FrameTable glazaAtSpin[] = {{range(1, 6), range(1, 3)}, {range(1, 6), range(1, 4)}};
// Leads down from frame 6, where `winCame` leaves the clip, back to 1.
constexpr FrameTable glazaAtTake{5, 4, 3, 2, 1};

class Game final : public GameReel {
public:
    explicit Game(GameRoot& gameRoot) : GameReel(gameRoot, table) {}

private:
    void react(Moment moment) override
    {
        // Moments without a case here change nothing on the screen.
        switch (moment) {
        case Moment::loaded:
            scope.run(loopFrames(mc["puzo"], puzoAnimation, 180ms));
            return scope.run(loopFrames(mc["lilia"], liliaAnimation, 350ms));
        case Moment::spinStarted:
            return glazaAnimation(glazaAtSpin[root.platform().random.below(2)]);
        case Moment::bonusCame:
            return glaza_.gotoAndStop(4);
        case Moment::winCame:
            return glaza_.gotoAndStop(6);
        case Moment::nothingCame:
            return glaza_.gotoAndStop(1);
        case Moment::winTaken:
            return glazaAnimation(glazaAtTake);
        }
    }

    // Restarting the timer ends the sequence before, so two of them never set frames on the clip
    // by turns.
    void glazaAnimation(const FrameTable& sequence) { glazaTimer_.restart(frames(glaza_, sequence, 50ms)); }

    Task<Money> double_game(const SpinResult& spin) override { return playThrough<RiskGame>(*this, spin.win); }
    Task<Money> bonus_game(const SpinResult&) override { return playBonusAndSuperBonus<Bonus, SuperBonus>(*this); }
    std::unique_ptr<Clip> rehearseBonus() override { return Bonus::rehearse(*this); }
    std::unique_ptr<Clip> rehearseRisk() override { return RiskGame::rehearse(*this); }

    Clip& glaza_ = mc["glaza"];
    // Kept apart from `scope`, because a restart there would also end the two loops begun at
    // `loaded`.
    Scope glazaTimer_{root.clock()};
};

} // namespace
} // namespace slot::mirvendel

// The header's `extern` declaration gives this constant external linkage, which a `const` at
// namespace level would otherwise lack. `muteEvent` is left at its default, `Pointer::press`.
const slot::NativeGame slot::Mirvendel{
    .name = "Mirvendel", .loadingApp = "loadingAppGlimp", .prepare = prepare<mirvendel::Game>};
