/*
 * Lets the player stake a win on red or black again and again until he collects or loses. `play`
 * drives each round: `guess` waits for a choice, the server answers with the new prize, and
 * `showResult` draws it. `totalWin_` holds the stake throughout and must be updated before
 * `showResult`, which reads it.
 */
#include "game/mirvendel/RiskGame.h"

#include "game/mirvendel/Marsh.h"

namespace slot::mirvendel {
namespace {

constexpr SideGame::Frame frame{
    .screen = "gameDoubleGlimp",
    .slot = "game_double",
    .place = {43, 92},
    .size = QSizeF(556, 268),
    .refusal = {{"Доступ закрыт"}},
    .jackpot = SideGame::JackpotRefresh::never,
};

constexpr Cue riskGameBackground{.key = "RiskGameBg", .volume = 0.3, .loop = Cue::endless};
constexpr Cue riskWin{"RiskWin", 0.5};
constexpr Cue riskLoss{"RiskLoss", 0.5};

// `red` and `black` are also indices into `colors`, so the two orders must agree. `collect` has no
// colour and must be dealt with before that lookup.
enum Option { red, black, collect };
constexpr std::array colors{"red", "black"};

constexpr int resultFigures = 8;
constexpr int stripLength = 5;

} // namespace

RiskGame::RiskGame(GameReel& reelGame, Money win)
    : SideGame(reelGame, frame), riskPrize_(mc, "riskPrize", BonusGlimpFont, {230, 12}), totalWin_(whole(win))
{
    // No guesses have been made yet, so the strip opens with colours drawn by lot.
    for (int n = 1; n <= stripLength; ++n)
        mc.at("lastGlimp", n).gotoAndStop(random().pick(colors));
    riskPrize_.draw_numbers(totalWin_);
    ref.set_bottom_message(GameReel::Message::risk);
    snd.play(riskGameBackground);
}

std::unique_ptr<Clip> RiskGame::rehearse(GameReel& reelGame)
{
    return SideGame::rehearse(reelGame, frame);
}

RiskGame::~RiskGame()
{
    snd.stop(riskGameBackground.key);
}

Task<Money> RiskGame::play()
{
    for (int attempt = 1;; ++attempt) {
        mc["attempt"].setNumber(attempt);
        const int option = co_await guess();
        if (option == collect) {
            co_await wait(500ms);
            co_return totalWin_;
        }

        const ReplyRecord reply = co_await ask(riskRecord().with("cardColor", colors.at(option)));
        totalWin_ = reply.amount("riskWin");
        if (totalWin_ == 0) {
            snd.play(riskLoss);
            // The reply is read only for its amount, and with two colours a wrong guess means the
            // other one: red chosen and lost shows black.
            showResult(attempt, colors[option == red ? black : red], "loss");
            co_await wait(1200ms);
            co_return 0;
        }
        snd.play(riskWin);
        showResult(attempt, colors.at(option), "win");
        co_await wait(1300ms);
    }
}

Task<int> RiskGame::guess()
{
    // Each colour can be chosen by a button or by its clip on the screen, and both give the same
    // option.
    Choice choice(btn);
    choice.offer(collect, "start");
    choice.offer(red, "bet");
    choice.offer(red, mc["red"]);
    choice.offer(black, "double");
    choice.offer(black, mc["black"]);
    co_return co_await choice.made();
}

void RiskGame::showResult(int attempt, const QString& color, const QString& outcome)
{
    riskPrize_.draw_numbers(totalWin_);
    ref.scoreboard().showWin(totalWin_);

    // From the ninth attempt on, the eighth figure is used again.
    Clip& figure = mc.at("glimp", std::min(attempt, resultFigures));
    figure.gotoAndStop(color);
    playLabelled(figure["glimp"], outcome);

    // Goes from the far end, so that each colour is read before it is overwritten. In the other
    // direction the first would be copied into all five.
    for (int n = stripLength; n > 1; --n)
        mc.at("lastGlimp", n).gotoAndStop(mc.at("lastGlimp", n - 1).currentFrame());
    mc["lastGlimp1"].gotoAndStop(color);
}

} // namespace slot::mirvendel
