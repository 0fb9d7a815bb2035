// The third stage. The whole total rides on red or black, card after card, until the player collects or is wrong.
#include "game/brasmolt/Bonus.h"

namespace slot::brasmolt {
namespace {

constexpr FrameTable devilRisk{22, 23, 22, range(24, 27), 27, 22};
constexpr FrameTable devilRiskWait{22, 23, hold(22, 36)};
constexpr FrameTable gerl{range(2, 10), 9};
constexpr FrameTable gerlWin{13, 14, 9};
constexpr FrameTable gerlLoss{11, 12, 9};

constexpr Cue dealing{"CardLoss", 0.5, 10ms};
constexpr Duration untilCardLies = 6 * 100ms;

constexpr std::array colors{"red", "black"};
constexpr int cardFaceDown = 2;
constexpr int cardTurned = 3;

} // namespace

// Ends in two ways: collecting leaves totalWin_ as it is, and a wrong guess leaves it at 0. After
// a right guess the new total rides on the next card.
Script Bonus::playCards()
{
    mc["msg"].gotoAndStop(guessCard);
    showAll("barrel", 0, barrels - 1, false);
    showAll("tiles", 0, barrels - 1, false);
    scope.run(gerlAnim());

    for (int attempt = 1;; ++attempt) {
        // Takes the place of the devil's waiting loop, left from the last card or from the earlier
        // stages.
        devil_.restart(devilRiskAnim());
        // The cards lie in a row, 45 apart: the first at x = 65, the second at 110.
        const QPointF cardPlace(20.0 + 45 * attempt, 230);
        const std::unique_ptr<Clip> nextCard = mc.rehearse("CardBonusBrasmolt");
        nextCard->moveTo(cardPlace);
        nextCard->gotoAndStop(cardFaceDown);
        co_await wait(untilCardLies);
        Clip& card = mc.add("CardBonusBrasmolt", "cards" + QString::number(attempt));
        card.moveTo(cardPlace);
        card.gotoAndStop(cardFaceDown);

        const int option = co_await selectCard(card);
        if (option == leave)
            co_return;
        // The whole total is at stake from here. It is cleared after the check for leaving, so
        // that collecting keeps it, and only a right guess fills it again.
        totalWin_ = 0;
        const ReplyRecord reply = co_await ask(record("startBonusRisk").with("cardColor", colors.at(option)));
        card.gotoAndStop(cardTurned);
        card["card"].gotoAndStop(reply.text("cardColor"));
        if (reply.text("cardColor") != colors.at(option))
            co_return co_await showWrongGuess(card);
        totalWin_ = reply.amount("riskWin");
        co_await showRightGuess(card);
    }
}

Script Bonus::gerlAnim()
{
    co_await wait(150ms);
    scope.after(3 * 100ms, [this] { snd.playSoundId("GirlShow"); });
    co_await frames(mc["gerl"], gerl, 100ms);
}

Script Bonus::devilRiskAnim()
{
    scope.after(2 * 100ms, [this] { snd.play(dealing); });
    co_await frames(mc["devil"], devilRisk, 100ms);
    co_await loopFrames(mc["devil"], devilRiskWait, 100ms);
}

Task<int> Bonus::selectCard(Clip& card)
{
    Choice choice(btn);
    choice.offer(leave, "start");
    // Option 0 is red and 1 is black. The same strings name the clips on the card and the colour
    // in the request and the reply, so they cannot change on their own.
    for (int option = 0; const char* color : colors)
        choice.offer(option++, card[color]);
    co_return co_await choice.made();
}

Script Bonus::showRightGuess(Clip& card)
{
    // riskWin is the new total, not the gain. Halving it fits a doubled stake: 200 staked and 400
    // returned show a gain of 200.
    const Money gain = totalWin_ / 2;
    mc["prizeWonTxt"].setNumber(gain);
    snd.playSoundId("CardDevilWin");
    playLabelled(card["devil"], "win");

    co_await wait(1s);
    addToShownTotal(gain);
    snd.playSoundId("GirlWin");
    scope.run(frames(mc["gerl"], gerlWin, 300ms));
    co_await wait(300ms);
}

Script Bonus::showWrongGuess(Clip& card)
{
    snd.playSoundId("CardDevilLoss");
    mc["prizeWonTxt"].setNumber(0);
    mc["bonusWonTxt"].setNumber(0);
    playLabelled(card["devil"], "loss");

    co_await wait(1s);
    scope.run(frames(mc["gerl"], gerlLoss, 300ms));
    // gerlLoss has three frames of 300 ms, so this second lets it finish before the stage ends.
    co_await wait(1s);
}

} // namespace slot::brasmolt
