/*
 * Runs the risk rounds: each lays out a deal, waits for a pick or a collect, asks the server and
 * turns up all five faces. The win and the dealer's next card pass from one answer into the next
 * round, until the player collects or the win is 0.
 */
#include "game/side/CardGame.h"

namespace slot {

CardGame::CardGame(GameReel& reelGame, const Frame& frame, const SpinResult& spin)
    : SideGame(reelGame, frame), dealerCard_(spin.double_card_id), total_win_(whole(spin.win))
{
}

Task<Money> CardGame::play()
{
    do {
        showAll("card", 0, cardsToPick, false);
        showAll("pick", 1, cardsToPick, false);
        co_await init_round(dealerCard_, total_win_);

        const int openCard = co_await set_play_card();
        if (openCard == collect)
            break;
        mc.at("pick", openCard).show();

        const Step step = co_await riskGame(openCard);
        for (int place = 0; place <= cardsToPick; ++place)
            showCard(place, step.cards[place]);
        showOutcome(step);
        total_win_ = step.win;
        dealerCard_ = step.newCard;
        co_await wait(1100ms);
    } while (total_win_ > 0);
    co_return total_win_;
}

void CardGame::showCard(int place, int card) const
{
    Clip& face = mc.at("card", place);
    // With 53 frames, cards 0 to 51 land on frames 1 to 52, and -1 or 52 on frame 53, the back.
    face.gotoAndStop(inDeck(face, card) ? card + 1 : face.totalFrames());
    face.show();
}

Task<int> CardGame::set_play_card()
{
    Choice choice(btn);
    choice.offer(collect, "start");
    for (int card = 1; card <= cardsToPick; ++card) {
        choice.offer(card, btn.line(card));
        choice.offer(card, mc.at("click_card", btn.lines().at(card)));
    }
    co_return co_await choice.made();
}

Task<CardGame::Step> CardGame::riskGame(int openCard)
{
    const ReplyRecord reply =
        co_await ask(riskRecord().with("openCard", openCard), record("reStartGame").with("openCard", openCard));

    Step step{.win = reply.amount("win"), .newCard = idOf(reply.number("newCard")), .balance = reply.number("balance")};
    std::ranges::transform(reply.numbers("cards"), std::back_inserter(step.cards), idOf);
    // The loop in play indexes places 0 to 4 unchecked, so a short list is filled up with -1.
    step.cards.resize(cardsToPick + 1, SpinResult::unknown);
    // Tested before the win, since a forward is neither won nor lost, whatever the amount.
    if (reply.text("forward") == "forward")
        step.outcome = Step::Outcome::forward;
    else
        step.outcome = step.win > 0 ? Step::Outcome::won : Step::Outcome::lost;
    co_return step;
}

} // namespace slot
