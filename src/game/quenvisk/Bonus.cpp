/*
 * Opens and closes a bonus screen that takes the place of the reel screen: the constructor hides
 * the reels and the destructor shows them again. Between the two, `play` runs the gates and then
 * the wheel. `stopBonusGame` reports the end to the server while the reel screen is made ready for
 * the return.
 */
#include "game/quenvisk/Bonus.h"

namespace slot::quenvisk {
namespace {

constexpr SideGame::Frame frame{
    .screen = "QuenBonusScreen", .slot = "game_bonus", .place = {112, 47}, .onRoot = true, .refusal = {accessDenied}};

constexpr FrameTable gatesOpening{2, 3, 4};

} // namespace

Bonus::Bonus(GameReel& reelGame) : SideGame(reelGame, frame)
{
    ref.mc.hide();
    showFigures(mc, ref);
}

std::unique_ptr<Clip> Bonus::rehearse(GameReel& reelGame)
{
    return SideGame::rehearse(reelGame, frame, [](Clip& screen, const GameReel& game) {
        showFigures(screen, game);
        screen["loading"].show(); // the gates, which open first
    });
}

void Bonus::showFigures(Clip& screen, const GameReel& reelGame)
{
    screen["credit"].setNumber(reelGame.credit());
    screen["total_bet"].setNumber(reelGame.bets().get_total_bet());
    screen["total_win"].setNumber(0);
}

Bonus::~Bonus()
{
    // Runs however the bonus ends, so the reels come back even if `play` is cut short.
    snd.stopAll();
    ref.mc.show();
}

Task<Money> Bonus::play()
{
    co_await loadingBonusIntro();
    co_await playWheel();
    co_return whole(total_win_);
}

Script Bonus::loadingBonusIntro()
{
    Clip& loading = mc["loading"];
    loading.show();
    co_await wait(500ms);
    co_await frames(loading, gatesOpening, 70ms);
    snd.playSoundId("BonusIntro");
    co_await wait(1500ms);
    loading.hide();
}

void Bonus::readyReturn()
{
    // Once the handle is held, a further call does nothing.
    if (!reelScreen_)
        reelScreen_ = mc.stage().keepReady(ref.mc);
}

Script Bonus::stopBonusGame(Duration deinitTime)
{
    readyReturn();
    // Held until the method returns, so through the repeated reports and the last wait.
    const auto changesOnIt = ref.rehearseReturn();
    while (true) {
        const ReplyRecord reply = co_await ask(record("stopBonusGame"));
        if (reply.text("state") == "bonus_end")
            break;
        // The report was lost on its way out, and the server has repeated its answer to the last pull.
        co_await wait(1s);
    }
    co_await wait(deinitTime);
}

} // namespace slot::quenvisk
