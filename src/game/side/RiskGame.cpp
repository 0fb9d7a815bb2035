/*
 * Gives the card rounds their figures and sounds, over music that loops from construction to
 * destruction. The rubaha clips are laid one by one for a deal and cleared away once CardGame has
 * turned up the faces.
 */
#include "game/side/RiskGame.h"

namespace slot {
namespace {

constexpr Cue riskGameBackground{.key = "RiskGameBackground", .volume = 0.2, .loop = Cue::endless};
constexpr Cue cardsAlignment{.key = "CardsAlignment", .kept = false};
constexpr Cue cardLoss{.key = "CardLoss", .kept = false};
constexpr Cue cardForward{.key = "CardForward", .kept = false};
constexpr Cue cardWin{.key = "CardWin", .kept = false};
constexpr int cardWinSounds = 5;

} // namespace

RiskGame::RiskGame(GameReel& reelGame, const Frame& frame, const SpinResult& spin) : CardGame(reelGame, frame, spin)
{
    showAll("rubaha", 0, cardsToPick, false);
    ref.set_bottom_message(GameReel::Message::risk);
    snd.play(riskGameBackground);
}

RiskGame::~RiskGame()
{
    snd.stop(riskGameBackground.key);
}

Script RiskGame::init_round(int dealerCard, Money win)
{
    mc["winning"].setNumber(win);
    mc["attempt"].setNumber(++attempt_);
    snd.play(cardsAlignment);
    // Five clips at 100 ms each and one more pause bring the dealer's card up after 600 ms.
    for (int place = 0; place <= cardsToPick; ++place) {
        co_await wait(100ms);
        mc.at("rubaha", place).show();
    }
    co_await wait(100ms);
    showCard(0, dealerCard);
}

void RiskGame::showOutcome(const Step& step)
{
    showAll("rubaha", 0, cardsToPick, false);
    ref.scoreboard().showWin(step.win);
    // A forward leaves the winning field and the count of wins as they were.
    if (step.outcome == Step::Outcome::forward)
        return snd.play(cardForward);

    mc["winning"].setNumber(step.win);
    // The first win plays CardWin1, the fifth CardWin5, and later ones stay on CardWin5.
    if (step.outcome == Step::Outcome::won)
        snd.play(cardWin, std::min(++soundId_, cardWinSounds));
    else
        snd.play(cardLoss);
}

} // namespace slot
