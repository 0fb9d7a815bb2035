/*
 * Describes the game in constant tables and plugs its own scenes into the common reel game.
 * GameRoot calls the prepare entry of the last definition, which is instantiated for Game. Game's
 * overrides then start the tavern's animations and open the bonus and the risk game.
 */
#include "game/brasmolt/Brasmolt.h"

#include "game/brasmolt/Bonus.h"
#include "game/brasmolt/Figures.h"
#include "game/side/RiskGame.h"

namespace slot::brasmolt {
namespace {

// The first name is the one that the code plays by. Bonus::xBetShow() builds the Tile names from
// the item's number and Win or Loss, so a search for a full name such as Tile3Loss finds no
// caller.
constexpr SoundCatalogue::Entry sounds[] = {
    {"BarrelAppear"},
    {"BarrelExplode"},
    {"BonusBackground", "BonusBackgroundBrasmolt"},
    {"BonusOver"},
    {"CardDevilLoss"},
    {"CardDevilWin"},
    {"CardForward", "CardForwardTolvarek"},
    {"CardLoss", "CardLossTolvarek"},
    {"CardsAlignment", "CardsAlignmentTolvarek"},
    {"CardWin", "CardWin", 5},
    {"DevilAppear"},
    {"DevilDropArrow"},
    {"DevilMagic"},
    {"GirlShow"},
    {"GirlWin"},
    {"HelpBack"},
    {"HelpExit"},
    {"HelpNext"},
    {"ItemAppear"},
    {"JackPotBg"},
    {"JackPotExit", "HelpExit"},
    {"JackPotVoice"},
    {"LoadingGame", "CompleteSuperBonus"},
    {"RiskGameBackground", "RiskGameBackgroundBrasmolt"},
    {"Scatter", "ScatterBrasmolt"},
    {"SelectBet", "SelectBetTolvarek"},
    {"SelectLine", "GlimpSelectLine"},
    {"SelectMaxBet"},
    {"StartReel"},
    {"StopReel"},
    {"TakeWin"},
    {"Tile1Loss", "KuvshinLoss"},
    {"Tile1Win", "KuvshinWin"},
    {"Tile2Loss", "FishLoss"},
    {"Tile2Win", "FishWin"},
    {"Tile3Loss", "BootsLoss"},
    {"Tile3Win", "BootsWin"},
    {"Tile4Loss", "HatLoss"},
    {"Tile4Win", "HatWin"},
    {"Tile5Loss", "WalletLoss"},
    {"Tile5Win", "WalletWin"},
    {"WinLines", "GlimpWinLines", 15},
};

constexpr GameTable table{
    .sounds = {sounds},
    .buttons = {.lines = {1, 3, 5, 10, 15}, .reelClick = {44.5, 94.95, 545, 253.95}},
    .reels = {.tile = "tile_", .tileSize = {102, 89}, .max_tile = 10, .startTravel = 4},
    .bets = {.lines = {.count = 15, .markers = {"ln_"}}},
    .scatter = {.symbol = 8, .period = 80ms, .scatterAnimArr = {range(2, 7), hold(8, 4)}},
    .help = {"HelpScreenBrasmolt"},
};

constexpr SideGame::Frame riskFrame{
    .screen = "gameDoubleBrasmolt",
    .slot = "game_double",
    .place = {44.5, 91.5},
    .refusal = {accessDenied},
    .jackpot = SideGame::JackpotRefresh::whenOk,
};

// These are pictures of a strip, not frames of a clip: with pictures 114 high, entry 10 moves the
// strip up by 1140.
constexpr FrameTable manAnimation{hold(0, 7), 1,          hold(2, 3), hold(3, 3), hold(4, 4), hold(3, 3),
                                  6,          hold(3, 3), hold(4, 3), hold(3, 3), 10,         hold(0, 22)};
// Ends on picture 0, where it began, so the lamp rests there until the next spin. Ten entries at
// 100 ms make one second.
constexpr FrameTable lampaAnimation{0, 4, 1, 2, 3, 1, 2, 3, 4, 0};

class Game final : public GameReel {
public:
    explicit Game(GameRoot& gameRoot) : GameReel(gameRoot, table) {}

private:
    // The figures started on loading loop for as long as the scope runs them; the lamp plays
    // through once per spin.
    void react(Moment moment) override
    {
        if (moment == Moment::loaded) {
            startCatAndCandle(mc, scope);
            scope.run(loopStripFrames(mc["man"], manAnimation, 114, 500ms));
        } else if (moment == Moment::spinStarted) {
            scope.run(stripFrames(mc["lampa"], lampaAnimation, 98, 100ms));
        }
    }

    Task<Money> double_game(const SpinResult& spin) override { return playThrough<RiskGame>(*this, riskFrame, spin); }
    Task<Money> bonus_game(const SpinResult& spin) override { return playThrough<Bonus>(*this, spin.bonus_prize); }
    std::unique_ptr<Clip> rehearseBonus() override { return Bonus::rehearse(*this); }
    std::unique_ptr<Clip> rehearseRisk() override { return SideGame::rehearse(*this, riskFrame); }
};

} // namespace
} // namespace slot::brasmolt

// The qualified name needs the header's extern declaration, which also gives this constant
// external linkage.
const slot::NativeGame slot::Brasmolt{
    .name = "Brasmolt", .loadingApp = "loadingAppBrasmolt", .prepare = prepare<brasmolt::Game>};
