/*
 * Sets up one game on top of `GameReel`: a constant table gives its sounds, layout and timings,
 * and a subclass adds an idle strip, its own opening of the bonus and the side games. The strip
 * starts when the game has loaded and runs in the game's scope beside everything else. The
 * constant at the end offers the game to the lobby.
 */
#include "game/quenvisk/Quenvisk.h"

#include "game/quenvisk/Bonus.h"
#include "game/quenvisk/RiskGame.h"

namespace slot::quenvisk {
namespace {

constexpr SoundCatalogue::Entry sounds[] = {
    {"BonusBackground", "QuenBonusBackground"},
    {"BonusBomba", "QuenBonusBomba"},
    {"BonusIntro", "QuenBonusIntro"},
    {"BonusRotate", "QuenBonusRotate"},
    {"BonusWin", "QuenBonusWin"},
    {"ChangeCard", "QuenChangeCard"},
    {"HelpBack"},
    {"HelpExit"},
    {"HelpNext"},
    {"JackpotBg", "JackPotBg"},
    {"JackpotExit", "HelpExit"},
    {"RiskGameForward", "QuenRiskGameForward"},
    {"RiskGameLose", "QuenRiskGameLose"},
    {"RiskGameWin", "QuenRiskGameWin"},
    {"SafeVisible", "QuenSafeVisible"},
    {"SelectBet", "QuenSelectBet"},
    {"SelectLine", "QuenSelectLine"},
    {"SelectMaxBet"},
    {"StartReel", "QuenStartReel"},
    {"StopReel", "QuenStopReel"},
    {"SuperBonusBackground", "QuenSuperBonusBackground"},
    {"SuperBonusExit", "QuenSuperBonusExit"},
    {"SuperBonusIntro", "QuenSuperBonusIntro"},
    {"TakeWin", "QuenTakeWin"},
    {"WinLines", "QuenWinLines", 9},
};

// `startBonus` below reads the period and the sound of `.scatter` too, so a change to them also
// alters how the bonus opens.
constexpr GameTable table{
    .sounds = {.entries = sounds, .volume = 1, .emptyStopSilences = false},
    .fade = {blinds, 50},
    .buttons = {.lines = {1, 3, 5, 7, 9}, .reelClick = {44.5, 94.95, 545, 253.95}},
    .reels = {.tile = "quen_tile_", .tileSize = {96, 86}, .max_tile = 10, .startTravel = 4},
    .bets = {.lines = {.count = 9, .markers = {"ln_l_", "ln_r_"}, .linger = true}, .pos = 10ms},
    .spin = {.startReel = {"StartReel", 1, 170ms},
             .stopReel = {"StopReel"},
             .stopDelay = 280ms,
             .winLine = {"WinLines"}},
    .scatter = {.symbol = 8, .sound = {"SafeVisible"}, .period = 270ms},
    .takeWin =
        {.steps = {{{10000, 200}, {7000, 150}, {5000, 100}, {2000, 50}, {1000, 20}, {500, 10}, {100, 5}, {0, 2}}},
         .sound = {"TakeWin", 1, 10ms}},
    .help = {.screen = "HelpScreenQuen", .place = {111.5, 46.5}, .hasOwnButtons = false},
    .jackpot = {.place = {110.5, 46.5}, .ceremony = false, .music = {"JackpotBg"}, .exit = {"JackpotExit"}},
    .failures = {.initGame = {accessDenied, oznakomlen}, .reported = false},
};

/// The idle strip, from its second frame on: so many frames, each after that interval.
constexpr struct {
    Duration interval;
    int repeat;
} movieNizAnimSteps[] = {{120ms, 8}, {600ms, 1},  {120ms, 8},  {700ms, 1}, {120ms, 8},
                         {900ms, 1}, {100ms, 26}, {1000ms, 1}, {100ms, 30}};
// The steps above add up to 84 frames, 2 to 85, in 11.68 s. The strip then stands on frame 85 for
// this minute before it begins again.
constexpr Duration nizAnimRest = 1000ms + 59999ms;

class Game final : public GameReel {
public:
    // The scoreboard is made first and handed over to the base, which draws the numbers through it
    // on the reel clip.
    explicit Game(GameRoot& gameRoot) : GameReel(gameRoot, table, std::make_unique<DigitBoard>(gameRoot.game_reel())) {}

private:
    void react(Moment moment) override
    {
        if (moment == Moment::loaded)
            scope.run(startAnimNiz(mc["niz_anim_game"]));
    }

    static Script startAnimNiz(Clip& strip)
    {
        while (true) {
            // `frame` runs on across the steps and goes back to 2 only with a new round. The
            // bindings refer to a constant array, so they stay valid while the script waits.
            for (int frame = 2; const auto& [interval, repeat] : movieNizAnimSteps) {
                for (int tick = 0; tick < repeat; ++tick) {
                    co_await wait(interval);
                    strip.gotoAndStop(frame++);
                }
            }
            co_await wait(nizAnimRest);
        }
    }

    /// The strongboxes light up one by one, and then open together.
    Script startBonus(const std::vector<Clip*>& safeArr) override
    {
        // The list is taken by reference and read after each wait, so the caller must keep it
        // until the script ends. Three strongboxes take 3 x 270 ms to light up, 3 x 300 ms to open
        // and 600 ms to rest, 2.31 s in all.
        for (Clip* safe : safeArr) {
            co_await wait(table.scatter.period);
            snd.play(table.scatter.sound);
            safe->gotoAndStop(2);
        }
        snd.playSoundId("BonusIntro");
        for (int frame = 3; frame <= 5; ++frame) {
            co_await wait(300ms);
            for (Clip* safe : safeArr)
                safe->gotoAndStop(frame);
        }
        snd.playSoundId("BonusIntro");
        co_await wait(600ms);
    }

    // The risk game gets the whole spin, not just the amount won.
    Task<Money> double_game(const SpinResult& spin) override { return playThrough<RiskGame>(*this, spin); }
    // The super bonus is part of `Bonus` here, so one screen is played through and its result is
    // the whole win.
    Task<Money> bonus_game(const SpinResult&) override { return playThrough<Bonus>(*this); }
    std::unique_ptr<Clip> rehearseBonus() override { return Bonus::rehearse(*this); }
    std::unique_ptr<Clip> rehearseRisk() override { return RiskGame::rehearse(*this); }
};

} // namespace
} // namespace slot::quenvisk

// Mutes on `Pointer::tap` instead of the default `Pointer::press`.
const slot::NativeGame slot::Quenvisk{
    .name = "Quenvisk", .loadingApp = "loadingAppQuen", .muteEvent = Pointer::tap, .prepare = prepare<quenvisk::Game>};
