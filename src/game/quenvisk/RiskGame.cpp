/*
 * Fills and updates the table of the card game. The constructor copies credit, bet and stake from
 * the reel screen, `init_round` deals without waiting, and `showOutcome` then brings the fields up
 * to date. The stake fields change only when a step ends the round, not when it merely goes
 * forward.
 */
#include "game/quenvisk/RiskGame.h"

#include "stage/Animation.h"

namespace slot::quenvisk {
namespace {

constexpr SideGame::Frame frame{
    .screen = "gameDoubleQuen",
    .slot = "game_double",
    .place = {110.5, 46.5},
    .onRoot = true,
    .refusal = {accessDenied, oznakomlen},
    .jackpot = SideGame::JackpotRefresh::whenOk,
};

} // namespace

RiskGame::RiskGame(GameReel& reelGame, const SpinResult& spin) : CardGame(reelGame, frame, spin)
{
    txt_.showCredit(ref.credit());
    txt_.showBets(ref.bets().bet(), ref.bets().play_lines());
    showStake(whole(spin.win));
    ref.set_bottom_message(GameReel::Message::idle);
}

std::unique_ptr<Clip> RiskGame::rehearse(GameReel& reelGame)
{
    return SideGame::rehearse(reelGame, frame);
}

Script RiskGame::init_round(int dealerCard, Money win)
{
    showCard(0, dealerCard);
    txt_.showWin(win);
    for (int card = 0; card < cardsToPick; ++card)
        snd.playSoundId("ChangeCard");
    // The handle lives in a member because this script ends at once and a local one would go with
    // it.
    flourish_ = playRehearsed(mc["center_anim"], 1);
    co_return;
}

void RiskGame::showOutcome(const Step& step)
{
    txt_.showWin(step.win);
    if (step.balance)
        txt_.showCredit(*step.balance);
    // Leaves early, so the stake fields keep their numbers while the round goes on.
    if (step.outcome == Step::Outcome::forward)
        return snd.playSoundId("RiskGameForward");

    snd.playSoundId(step.outcome == Step::Outcome::won ? "RiskGameWin" : "RiskGameLose");
    showStake(step.win);
}

void RiskGame::showCard(int place, int card) const
{
    // The table has backs of its own under the cards, so a card that the deck lacks is left off.
    if (inDeck(mc.at("card", place), card))
        CardGame::showCard(place, card);
    else
        mc.at("card", place).hide();
}

void RiskGame::showStake(Money win)
{
    mc["win_up_credits"].setNumber(win);
    // What a won round would bring: a stake of 50 shows 50 and 100.
    mc["win_up_to_credits"].setNumber(2 * win);
}

} // namespace slot::quenvisk
