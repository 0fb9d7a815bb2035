/*
 * Checks the ways in which credit changes besides an ordinary round: the refill of play money, the
 * poll of an empty real-money balance, and the jackpot claim. The tests run for each of
 * `allGames`, except where one game is opened by name. The first ones script single answers, lose
 * or delay them, and compare credit, dialogs and the order of requests. The last ones let a spin
 * overlap a claim or a refill; there `openWithBooks` keeps a running balance on the server's side,
 * and the displayed credit has to end at that sum whichever answer comes first.
 */
#include "game/reel/ReelTest.h"

namespace slot::test {
namespace {

// Sent at the opening or with a spin's answer, this switches the game from play money to real
// money.
const QJsonObject realMoney{{"mode", true}};
constexpr auto runOut = "Счет FUN исчерпан|Подождите...";
constexpr auto refilling = "Добавляем 5000 FUN|Подождите...";

class Credit : public EveryGame {
protected:
    // Gives a word for no dialog, so that `changes` can record a closing too.
    std::string topDialog() { return dialogs.any() ? dialogs.texts().back() : "none"; }

    /// Opens on a jackpot of 10000, with a server whose balances follow the order in which the requests reach it.
    void openWithBooks(double balance)
    {
        open(balance, jackpotOf(10000));
        // The game opens on the jackpot page, and 4 s are enough for its button to act.
        advance(4s);
        books_ = balance;
        server.network = [this](ScriptedServer::Call& call) {
            // A request without bet and lines costs nothing, since a missing JSON value counts as
            // 0.
            books_ -= call.request["bet"].toInt() * call.request["lines"].toInt();
            books_ += call.method() == "giveJackPot" ? 10000 : call.method() == "funReCash" ? 5000 : 0;
            call.reply["balance"] = books_;
            // Added after the balance is written, so a spin's own answer leaves out its win and
            // the next answer includes it. From 1000, with 9 lines and a win of 300, the spin
            // answers 991 and a later claim 11291.
            books_ += call.reply["winall"].toDouble();
        };
    }

    void nextSpinWins(double win) { nextSpin(0, {{"winall", win}}); }

    /// The last stake is lost while the jackpot is claimed, so there is credit to spin with during the refill.
    void startRefillWithCredit()
    {
        // Credit for exactly one spin: the stake takes the books to 0 and the claim to 10000, with
        // the refill still to come.
        openWithBooks(facts.lines);
        nextSpin(0);
        tap("start");
        tap("jackpotPage.btnOk");
        untilIdle();
        ASSERT_EQ(topDialog(), runOut);
        ASSERT_EQ(score("credit"), "10000");
        server.takeMethods();
    }

    /// Spins and takes that win whatever dialog is open, and lets everything settle.
    void winPastDialog(double win)
    {
        nextSpinWins(win);
        // The first press spins and the second takes the win; a plain `tap` would mind the open
        // dialog.
        tapPastDialog("start");
        untilTakeOrRisk();
        tapPastDialog("start");
        advance(10s);
    }

private:
    // Runs ahead of the displayed credit, as it holds a win from the moment when the spin is
    // answered.
    double books_ = 0;
};

INSTANTIATE_TEST_SUITE_P(, Credit, testing::ValuesIn(allGames), EveryGame::nameOf);

// The demo refill

TEST_P(Credit, PlayMoneyIsRefilledAfterTheLastStakeIsLost)
{
    open(facts.lines);
    // This balance goes with the lost answer, so 1 must not show; the repeated request brings the
    // 4321.
    server.reply("funReCash", {{"balance", 1}});
    server.lose("funReCash", 500);
    server.reply("funReCash", {{"balance", "4321"}, {"jackpot", 77.5}});
    server.delay("funReCash", 200ms);
    // Half a credit shows as 0 and counts as run out, whereas a balance of 1 does not.
    spinForNothing(0.5);
    EXPECT_EQ(topDialog(), runOut);
    EXPECT_EQ(enabled(), facts.wholeRow());

    mark();
    // The refill is requested 3 s after the loss, the credit changes with the answer 200 ms later,
    // and the dialog stays for one more second.
    EXPECT_THAT(changes(10s, [this] { return score("credit") + ' ' + topDialog(); }),
                ElementsAre(at(3s, "0 ") + refilling, at(3200ms, "4321 ") + refilling, "4200 4321 none"));
    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame", "funReCash", "funReCash"));
    EXPECT_EQ(jackpot(), "77.5");
}

TEST_P(Credit, ALostRiskStartsTheRefillAndARefusedRefillClosesItsDialog)
{
    open(facts.lines);
    // The stake leaves 0 and the 20 are lost in the risk game, so here it is the risk and not the
    // spin that ends the credit.
    spinToWin(0, 20);
    riskAndLose(facts.riskButton);
    EXPECT_EQ(topDialog(), runOut);

    // The 5000 in a refusal must not be booked.
    server.reply("funReCash", {{"status", "error"}, {"balance", 5000}});
    advance(3s);
    EXPECT_EQ(topDialog(), "none");
    EXPECT_EQ(score("credit"), "0");
}

TEST_P(Credit, NothingIsRefilledAtTheOpeningWithCreditLeftOrInRealMoney)
{
    // An empty opening is not a loss: the refill needs a round that used up the credit.
    open(0);
    advance(10s);
    EXPECT_THAT(server.takeMethods(), IsEmpty()) << "nor is the demo's balance polled";
    leaveGame();

    open();
    spinForNothing(1);
    EXPECT_EQ(topDialog(), "none");
    leaveGame();

    open();
    // The spin itself leaves 0, but the collected 300 are there before the round is over.
    spinToWin(0, 300);
    riskAndCollect(facts.riskButton);
    untilIdle();
    EXPECT_EQ(topDialog(), "none");
    spinForNothing(0, realMoney);
    EXPECT_EQ(topDialog(), "none");
}

// The balance poll

TEST_P(Credit, EmptyRealMoneyIsPolledEveryThreeSecondsUntilADepositShows)
{
    // Less than one credit counts as empty, so 0.5 is polled like 0.
    open(0.5, realMoney);
    EXPECT_EQ(score("credit"), "0");
    server.probeStatus = 0; // the poll does not wait for the network check
    // The 9 in a refusal must not show. The 0.75 is booked but still below one credit, so polling
    // goes on to the third answer.
    server.reply("getBalance", {{"status", "error"}, {"balance", 9}});
    server.reply("getBalance", {{"balance", 0.75}, {"jackpot", 12.5}});
    server.reply("getBalance", {{"balance", 1}});
    for (const int status : {200, 200, 500})
        server.lose("getBalance", status);

    advance(5s);
    EXPECT_EQ(score("credit"), facts.is("Quenvisk") ? "0" : "0.75");
    EXPECT_EQ(jackpot(), "12.5");
    // After a press on bet the other games show whole credits too.
    tap("bet");
    EXPECT_EQ(score("credit"), "0");
    advance(20s);
    EXPECT_EQ(score("credit"), "1");

    // From the standing, which the game takes from a server next door once its loading screen has shown a while.
    const Duration stood = server.callsOf("getConfig").back().at + GameRoot::standingAfter;
    std::vector<Duration> times;
    for (const auto& call : server.callsOf("getBalance"))
        times.push_back(call.at - stood);
    // Three polls and no fourth, though the clock ran on: the balance of 1 ended them.
    EXPECT_THAT(times, ElementsAre(3s, 6s, 9s));
}

TEST_P(Credit, ThePollLeavesARoundAndItsCountAlone)
{
    open(facts.lines, realMoney);
    // Ready in case a poll is sent; the empty list at the end shows that none was.
    server.reply("getBalance", {{"balance", 100'000}});
    nextSpin(0, merged(realMoney, {{"winall", 100'000}}));
    tap("start");
    // More than three poll intervals pass at a credit of 0 while the win still waits.
    advance(10s);
    riskAndCollect(facts.riskButton);
    // The win is this large so that counting it in outlasts a poll interval.
    EXPECT_GT(untilIdle(), 3s);
    advance(10s);

    EXPECT_EQ(score("credit"), "100000");
    EXPECT_THAT(server.callsOf("getBalance"), IsEmpty());
}

TEST_P(Credit, ALatePollAnswerDoesNotOverwriteALaterSpin)
{
    for (const Duration late : {4s, 8s}) {
        SCOPED_TRACE(late == 4s ? "during the spin" : "after it");
        open(0, realMoney);
        // The first poll's answer is held back, while the second arrives in time and brings the
        // one stake that the spin needs. The late answer then names the same stake again, already
        // spent, and must leave the credit at 0.
        server.reply("getBalance", {{"balance", facts.lines}});
        server.delay("getBalance", late);
        server.reply("getBalance", {{"balance", facts.lines}});
        advance(5s);
        // For polls that go on once the spin has emptied the credit again.
        server.reply("getBalance", {{"balance", 0}});
        server.reply("getBalance", {{"balance", 0}});

        nextSpin(0, realMoney);
        mark();
        tap("start");
        EXPECT_THAT(changes(6s, [this] { return score("credit"); }), IsEmpty());
        EXPECT_EQ(score("credit"), "0");
        leaveGame();
    }
}

// The jackpot

TEST_P(Credit, TheJackpotPageTellsTheSumAndItsButtonClaimsIt)
{
    // Joins sum and button in one string, so that `changes` notices either of them.
    const auto page = [this] { return text("jackpotPage.summa") + (shows("jackpotPage.btnOk") ? " OK" : ""); };
    const std::string volume = facts.is("Quenvisk") ? "1" : facts.is("Mirvendel") ? "0.4" : "0.7";
    open();
    // Times count from the fifth stop, when the page opens: 400 + 4 * 300 + 500 = 2100 ms after
    // the tap where the stop delay is 300 ms.
    spinToFifthStop(990, jackpotOf(1234.5));
    EXPECT_EQ(enabled(), facts.wholeRow());

    // Quenvisk shows sum and button at once and drops the fraction. The others type one character
    // every 200 ms from 300 ms on, so the six of 1234.5 are complete at 1300 ms.
    if (facts.is("Quenvisk")) {
        EXPECT_EQ(clip("jackpotPage").position(), QPointF(110.5, 46.5));
        EXPECT_EQ(page(), "1234 OK");
        EXPECT_THAT(sounds(), ElementsAre("0 JackPotBg 1"));
    } else {
        EXPECT_EQ(clip("jackpotPage").position(), QPointF(112, 47));
        EXPECT_THAT(changes(4s, page), ElementsAre("300 1", "500 12", "700 123", "900 1234", "1100 1234.",
                                                   "1300 1234.5", "4000 1234.5 OK"));
        EXPECT_THAT(sounds(), ElementsAre("0 JackPotBg " + volume, "1200 JackPotVoice " + volume));
    }

    server.takeMethods();
    server.reply("giveJackPot", {{"balance", 1}});
    server.lose("giveJackPot", 503);
    server.reply("giveJackPot", {{"balance", 2224}, {"jackpot", 100.5}});
    server.delay("giveJackPot", 300ms);
    mark();
    // The second tap claims nothing more: the two requests listed below are the lost one and its
    // repetition.
    tapTimes("jackpotPage.btnOk", 2);
    EXPECT_THAT(sounds(), ElementsAre("0 HelpExit " + volume));
    EXPECT_EQ(plays("JackPotBg"), !facts.is("Quenvisk"));
    EXPECT_EQ(advanceUntil([this] { return !shows("jackpotPage"); }), 300ms);
    EXPECT_THAT(server.takeMethods(), ElementsAre("giveJackPot", "giveJackPot"));
    EXPECT_EQ(score("credit"), "2224");
    EXPECT_EQ(jackpot(), "100.5");
}

TEST_F(ReelTest, TheJackpotButtonActsOnceItShowsAndTheSumIsTyped)
{
    // The button acts after 4000 ms or when the typing ends, whichever is later: 5 digits take 300
    // + 4 * 200 = 1100 ms, 25 digits 300 + 24 * 200 = 5100 ms.
    const std::pair<QString, Duration> cases[] = {{"", 4000ms}, {"12345", 4000ms}, {QString(25, '9'), 5100ms}};
    for (const auto& [sum, armed] : cases) {
        SCOPED_TRACE(sum.toStdString());
        open("Tolvarek", 1000, jackpotOf(sum));
        advance(armed - 1s - 1ms); // the page opened with the fade
        tap("jackpotPage.btnOk");
        EXPECT_THAT(server.takeMethods(), IsEmpty());

        advance(1ms);
        server.reply("giveJackPot", {{"status", "error"}, {"balance", 7}});
        tap("jackpotPage.btnOk");
        EXPECT_THAT(server.takeMethods(), ElementsAre("giveJackPot"));
        EXPECT_FALSE(find("jackpotPage")) << "a refusal closes the page too";
        EXPECT_EQ(score("credit"), "1000");
        leaveGame();
    }
}

TEST_F(ReelTest, MirvendelOpensOnAJackpotQuietly)
{
    // A page that comes with the opening plays at 0.1, where the same game plays it at 0.4 after a
    // spin.
    server.reply("initGame", merged(jackpotOf(5), {{"balance", 10}}));
    mark(GameRoot::standingAfter); // when the game takes its standing from a server next door
    tapTile("Mirvendel");
    advance(2s);
    EXPECT_THAT(sounds(),
                ElementsAre("0 GlimpArrow 0.1", "0 GlimpSelectLine 0.1", "0 JackPotBg 0.1", "1200 JackPotVoice 0.1"));
}

TEST_P(Credit, OnlyAnEmptySpinThatNamesThePlayerOpensAJackpotPageAndNeverASecond)
{
    // Counts by name among the children, so that a second page behind the first is noticed.
    const auto pages = [this] { return std::ranges::count(game()->children(), "jackpotPage", &Clip::name); };
    const QJsonObject somebodyElse{{"jackpotWinner", "somebody"}, {"jackpotWin", 500}};
    open(1000, somebodyElse);
    // Names the player but also wins 4, so it is no empty spin and opens no page.
    spinAndTake(990, merged(jackpotOf(500), {{"winall", 4}}));
    EXPECT_EQ(pages(), 0);

    for (const QJsonObject& news : {jackpotOf(500), somebodyElse, jackpotOf(600)}) {
        spinForNothing(900, news);
        EXPECT_EQ(pages(), 1);
        // Outside Quenvisk no digit is typed yet when the first page has just opened. Later it
        // still reads 500, so the news of 600 has not replaced it.
        EXPECT_EQ(text("jackpotPage.summa"), facts.is("Quenvisk") || news != jackpotOf(500) ? "500" : "");
    }
}

// Requests that overlap

TEST_P(Credit, ASpinDuringAClaimEndsWithBothBooked)
{
    openWithBooks(1000);
    // The claim is booked first but answered last, so its balance of 11000 knows nothing of the
    // stake. With 9 lines the credit has to go from 991 to 10991 and, with the win, to 11291.
    server.delay("giveJackPot", 5s);
    tap("jackpotPage.btnOk");
    nextSpinWins(300);
    tap("start");
    EXPECT_EQ(score("credit"), std::to_string(1000 - facts.lines));
    advance(5s);
    EXPECT_EQ(score("credit"), std::to_string(11000 - facts.lines));

    untilTakeOrRisk();
    tap("start");
    advance(10s);
    EXPECT_EQ(score("credit"), std::to_string(11300 - facts.lines));
}

TEST_P(Credit, AClaimDuringASpinEndsWithBothBooked)
{
    // Before the answer, while the reels stop, while the win waits, and while it is counted in.
    for (const Duration claimed : {500ms, 1500ms, 4500ms, 5100ms}) {
        SCOPED_TRACE(claimed.count());
        // The hook of the last round writes its old books into each answer, the opening included,
        // so it has to go before the game opens anew.
        server.network = nullptr;
        openWithBooks(1000);
        nextSpinWins(300);
        server.delay("startGame", 1s);
        tap("start");
        // Scheduled ahead, because the claim at 5.1 s has to come after the win is taken at 5 s.
        const Handle take = clock.after(5s, [this] { context.stage.press(pointOf("start")); });
        advance(claimed);
        tap("jackpotPage.btnOk");
        EXPECT_FALSE(shows("jackpotPage")) << "it would cover the round";

        advance(10s);
        EXPECT_TRUE(idle());
        // The claim's balance already holds the win of 300, so adding that once more at the take
        // would show 300 too much.
        EXPECT_EQ(score("credit"), std::to_string(11300 - facts.lines));
        leaveGame();
    }
}

TEST_P(Credit, ASpinDuringARefillEndsWithBothBooked)
{
    startRefillWithCredit();
    server.delay("funReCash", 5s);
    // The refill is requested now and answered 5 s later, with the spin in between: for 9 lines,
    // 10000 + 5000 - 9 + 300 = 15291.
    advance(3s);
    winPastDialog(300);

    EXPECT_THAT(server.takeMethods(), ElementsAre("funReCash", "startGame"));
    EXPECT_EQ(score("credit"), std::to_string(15300 - facts.lines));
}

TEST_P(Credit, ARefillDuringASpinEndsWithBothBooked)
{
    startRefillWithCredit();
    // One second before the refill is due, so its request follows the spin's and its balance
    // already includes the win.
    advance(2s);
    winPastDialog(300);

    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame", "funReCash"));
    EXPECT_EQ(score("credit"), std::to_string(15300 - facts.lines));
    EXPECT_EQ(topDialog(), "none");
}

} // namespace
} // namespace slot::test
