#include "game/tolvarek/Tolvarek.h"

#include "game/side/RiskGame.h"
#include "game/tolvarek/Bonus.h"
#include "game/tolvarek/Figures.h"
#include "game/tolvarek/SuperBonus.h"

namespace slot::tolvarek {
namespace {

constexpr SoundCatalogue::Entry sounds[] = {
    {"BonusBackground", "BonusBackgroundTolvarek"},
    {"BoomSuperBonus", "BoomSuperBonusTolvarek"},
    {"CardForward", "CardForwardTolvarek"},
    {"CardLoss", "CardLossTolvarek"},
    {"CardsAlignment", "CardsAlignmentTolvarek"},
    {"CardWin", "CardWin", 5},
    {"CompleteSuperBonus"},
    {"FlyAngel"},
    {"HelpBack"},
    {"HelpExit"},
    {"HelpNext"},
    {"ItemAppear"},
    {"JackPotBg"},
    {"JackPotExit", "HelpExit"},
    {"JackPotVoice"},
    {"KamniHidden"},
    {"LopataHidden"},
    {"RiskGameBackground", "RiskGameBackgroundTolvarek"},
    {"Scatter", "ScatterTolvarek"},
    {"SelectBet", "SelectBetTolvarek"},
    {"SelectLine", "GlimpSelectLine"},
    {"SelectMaxBet"},
    {"StartReel"},
    {"StopReel"},
    {"SuperBonusBackground", "SuperBonusBackgroundTolvarek"},
    {"Svist", "SvistTolvarek"},
    {"SvistSuperBtn"},
    {"TakeWin", "TakeWinTolvarek"},
    {"TransferWin", "GlimpTransferWin"},
    {"WinLines", "GlimpWinLines", 9},
    {"ZavalLoss"},
    {"ZavalRow"},
    {"ZekUpperStart"},
    {"ZekUpperStop"},
};

constexpr GameTable table{
    .sounds = {sounds},
    .buttons = {.lines = {1, 3, 5, 7, 9}, .reelClick = {47, 107, 547, 255}},
    .reels = {.tile = "tolvarek_tile_", .tileSize = {102, 86}, .max_tile = 9, .startTravel = 3},
    .bets = {.lines = {.count = 9, .markers = {"ln_l_", "ln_r_"}},
             .extraLife = Bets::ExtraLife{.indicator = "lopata", .from = 45}},
    .scatter = {.symbol = 7, .period = 100ms, .scatterAnimArr = {range(2, 4), hold(5, 4)}},
    .help = {"HelpScreenTolvarek"},
    .failures = {.startGame = {{"Доступ закрыт"}}},
};

constexpr SideGame::Frame riskFrame{
    .screen = "gameDoubleTolvarek",
    .slot = "game_double",
    .place = {42.8, 107},
    .size = QSizeF(558, 258),
    .refusal = {{"Доступ закрыт"}},
    .jackpot = SideGame::JackpotRefresh::whenOk,
};

constexpr FrameTable mentAnimation{hold(1, 5), 2, 3, 4, 4, 2, 1, 1};
constexpr FrameTable mouseAnimation{hold(1, 93), 2,          3,          hold(4, 6), hold(5, 6), hold(4, 2),
                                    hold(6, 6),  hold(7, 5), hold(4, 4), 3,          2,          hold(1, 4)};
// clang-format off
constexpr FrameTable zekAnimation{hold(1, 18), hold(2, 5), 3, 4, 5, 5, 6,
                                  hold(1, 6),  hold(2, 5), 3, 4, 5, 5, 6,
                                  hold(1, 14), hold(2, 5), 3, 4, 5, 5, 6, hold(1, 17)};
// clang-format on

class Game final : public GameReel {
public:
    explicit Game(GameRoot& gameRoot) : GameReel(gameRoot, table) {}

private:
    void react(Moment moment) override
    {
        if (moment != Moment::loaded)
            return;
        scope.run(loopFrames(mc["ment"], mentAnimation, 200ms));
        scope.run(loopFrames(mc["mouse"], mouseAnimation, 100ms));
        scope.run(loopFrames(mc["zek"], zekAnimation, 100ms));
        scope.run(loopFrames(mc["smoke"], arrSmokeAnim, 40ms));
    }

    Task<Money> double_game(const SpinResult& spin) override { return playThrough<RiskGame>(*this, riskFrame, spin); }
    Task<Money> bonus_game(const SpinResult&) override { return playBonusAndSuperBonus<Bonus, SuperBonus>(*this); }
    std::unique_ptr<Clip> rehearseBonus() override { return Bonus::rehearse(*this); }
    std::unique_ptr<Clip> rehearseRisk() override { return SideGame::rehearse(*this, riskFrame); }
};

} // namespace
} // namespace slot::tolvarek

const slot::NativeGame slot::Tolvarek{
    .name = "Tolvarek", .loadingApp = "loadingAppTolvarek", .prepare = prepare<tolvarek::Game>};
