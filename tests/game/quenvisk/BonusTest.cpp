/*
 * Drives the wheel bonus of Quenvisk from the opening gates back to the reels, against a scripted
 * server and a test clock. A test comes in through `enter` or `enterSuperBonus`, plays with
 * `pull`, and reads back ropes, symbols, totals, sounds and times. The `state` and `xBet` of the
 * reply decide the outcome: a multiple of the stake of 9, the bomb, or the super bonus. The end is
 * reported with `stopBonusGame`, so a test calls `allowEnd` where that report should succeed.
 * Times count from the last `mark`, which the entering helpers set as their final step.
 */
#include "support/StopwatchTest.h"

#include <map>

namespace slot::test {
namespace {

constexpr int bonusSymbol = 8;
// A collected win is the multiplier times the stake of 9 on top of this: an xBet of 6 makes 54 and
// a credit of 1045.
constexpr int credit = 991; // after a stake of 9
// The pull takes as many turns as the rope's place in the row: 1400 ms for the second rope, 2800
// ms for the fourth.
constexpr Duration turn = 700ms;
// Line1 to line9 stand for rope0 to rope4, so line7 pulls rope3. Start joins them after a win.
constexpr auto allRopes = "line1 line3 line5 line7 line9";

class QuenviskBonus : public StopwatchTest {
protected:
    void SetUp() override
    {
        serveTexts({{"accessDenied", "Стоп"}});
        open("Quenvisk");
    }

    // Ends with the mark, so times count from the moment when the ropes can be pulled. It can be
    // called again in the same game once the last bonus has closed.
    void enter()
    {
        spinToBonus(credit, bonusSymbol);
        untilOffered();
        mark();
    }

    // State 2 leads from the wheel to the black ropes, with the prize already fixed by the reply.
    // The requests so far are dropped, so that a test sees just what follows.
    void enterSuperBonus(int prize)
    {
        enter();
        pull("line1", prize, 2);
        untilOffered();
        server.takeMethods();
        mark();
    }

    // The reply is queued before the tap because the tap sends the request. The fields are JSON
    // values, so that a test can send a number or a string.
    void pull(const QString& target, const QJsonValue& xBet, const QJsonValue& state = 1)
    {
        server.reply("startBonusGame", {{"state", state}, {"xBet", xBet}});
        tap(target);
    }

    void allowEnd() { server.reply("stopBonusGame", {{"state", "bonus_end"}}); }
    // Counts from the reports already made, so that one from an earlier bonus in the same game
    // does not end the wait at once.
    Duration untilEndIsReported()
    {
        const std::size_t before = server.callsOf("stopBonusGame").size();
        return advanceUntil([&] { return server.callsOf("stopBonusGame").size() > before; });
    }

    /// What the wheel shows: a multiplier, or a symbol's name.
    std::string symbol()
    {
        const QString symbols = "game_bonus.bonus_rotate.bonus_symbols.bonsym_";
        std::string shown = shows(symbols + "prize") ? text(symbols + "prize.prize") : "";
        // Names are appended rather than returned at the first match: two symbols showing at once
        // give something like "6bomba", which fails a comparison with either.
        for (const char* name : {"seif", "bomba", "superquen"})
            if (shows(symbols + name))
                shown += name;
        return shown;
    }

    // Plates 0 to 4 belong to line1, line3, line5, line7 and line9, the chosen one included.
    Log plates()
    {
        Log shown;
        for (int plate = 0; plate < 5; ++plate)
            shown.push_back(text("game_bonus.quen_black_static.lose_prize" + QString::number(plate)));
        return shown;
    }

    std::string total() { return text("game_bonus.total_win"); }
    bool over() { return shows("game_bonus.bonus_infotext_gameover"); }
};

// The wheel

TEST_F(QuenviskBonus, TheGatesOpenOnTheWheel)
{
    spinToBonus(credit, bonusSymbol);
    mark();
    EXPECT_FALSE(shows("game_reel"));
    EXPECT_TRUE(shows("game_bonus.loading"));
    advance(500ms);
    EXPECT_EQ(frame("game_bonus.loading"), 1);
    EXPECT_EQ(film("game_bonus.loading", 3, 70ms), (Numbers{2, 3, 4}));
    // Too early: the empty list of requests at the end shows that this tap sent nothing.
    tap("game_bonus.rope0");

    // 500 ms and three frames of 70 ms have passed, so the ropes are offered at 710 + 1500 = 2210
    // ms, together with the background music.
    EXPECT_EQ(untilOffered(), 1500ms);
    EXPECT_THAT(sounds(), ElementsAre("710 QuenBonusIntro 1", "2210 QuenBonusBackground 1 x9999"));
    EXPECT_EQ(heard.back().playback.loops, 9999);
    EXPECT_FALSE(shows("game_bonus.loading"));
    EXPECT_EQ(enabled(), allRopes);
    EXPECT_EQ(text("game_bonus.credit"), "991");
    EXPECT_EQ(text("game_bonus.total_bet"), "9");
    EXPECT_TRUE(shows("game_bonus.bonus_infotext1"));
    EXPECT_EQ(film("game_bonus.bonus_infotext1", 3, 1300ms), (Numbers{2, 1, 2}));
    EXPECT_EQ(film("game_bonus.rope4", 3, 300ms), (Numbers{1, 2, 1}));
    EXPECT_THAT(server.takeMethods(), IsEmpty());
}

// In each turn the sound starts after 100 ms and the symbol changes after 400 ms. The symbols
// therefore change at 400, 1100, 1800 and 2500 ms, and the checks at 399 ms plus whole turns look
// just before a change.
TEST_F(QuenviskBonus, TheFourthRopeTurnsTheWheelFourTimes)
{
    enter();
    pull("game_bonus.rope3", 6);
    // Tapped while the wheel is busy; the single startBonusGame below shows that it is ignored.
    tap("game_bonus.rope0");
    EXPECT_THAT(server.takeMethods(), ElementsAre("startBonusGame"));
    EXPECT_EQ(server.lastOf("startBonusGame"), QJsonObject());
    EXPECT_EQ(enabled(), "");
    EXPECT_EQ(frame("game_bonus.rope0"), 3);
    EXPECT_FALSE(shows("game_bonus.bonus_infotext1"));

    advance(399ms);
    EXPECT_EQ(symbol(), "seif");
    EXPECT_TRUE(shows("game_bonus.bg_bonus_anim"));
    // The counter's frame falls with the turns, from 5 in the first to 2 in the fourth, and is 1
    // at rest.
    for (const int counter : {5, 4, 3}) {
        EXPECT_EQ(frame("game_bonus.current_rope_num"), counter);
        advance(turn);
        // The prize must not show early, so the pattern leaves out a single 6, and also the seif
        // on which the wheel had rested.
        EXPECT_THAT(symbol(), testing::MatchesRegex("bomba|superquen|[2-57-9]|[0-9]{2,3}"));
    }
    EXPECT_EQ(frame("game_bonus.current_rope_num"), 2);
    advance(1ms);
    EXPECT_EQ(symbol(), "6");
    // The symbol lands 300 ms before the wheel rests, and the total of 9 * 6 = 54 waits for the
    // rest.
    EXPECT_EQ(total(), "0");

    EXPECT_EQ(untilOffered(), 300ms);
    EXPECT_THAT(sounds(), ElementsAre("0 QuenSelectBet 1", "100 QuenBonusRotate 1", "800 QuenBonusRotate 1",
                                      "1500 QuenBonusRotate 1", "2200 QuenBonusRotate 1"));
    EXPECT_EQ(total(), "54");
    EXPECT_EQ(frame("game_bonus.current_rope_num"), 1);
    EXPECT_FALSE(shows("game_bonus.bg_bonus_anim"));
    EXPECT_TRUE(shows("game_bonus.bonus_infotext2"));
    EXPECT_EQ(showing("game_bonus.rope"), "0124");
    EXPECT_EQ(enabled(), "line1 line3 line5 line9 start");
}

// Wins are not added up: 9 * 3 = 27 gives way to 9 * 12.5 = 112.5, and the credit ends at 991 +
// 112 = 1103 without the 27.
TEST_F(QuenviskBonus, EachWinReplacesTheTotalUntilItIsCollected)
{
    enter();
    pull("line3", "3", "1");
    EXPECT_EQ(untilOffered(), 2 * turn);
    EXPECT_EQ(total(), "27");
    pull("line1", 12.5);
    advance(100ms);
    EXPECT_EQ(total(), "0");
    untilOffered();
    // The wheel drops the fraction, the total keeps it.
    EXPECT_EQ(symbol(), "12");
    EXPECT_EQ(total(), "112.5");

    allowEnd();
    server.delay("stopBonusGame", 250ms);
    mark();
    tap("start");
    EXPECT_EQ(server.lastOf("stopBonusGame"), QJsonObject());
    EXPECT_TRUE(over());
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(showing("game_bonus.rope"), IsEmpty());
    EXPECT_FALSE(shows("game_bonus.bonus_infotext2"));
    EXPECT_THAT(sounds(), ElementsAre("0 QuenBonusWin 1"));
    EXPECT_FALSE(plays("QuenBonusBackground"));

    // The closing time runs from the server's answer, so the delay of 250 ms comes on top.
    EXPECT_EQ(untilClosed("game_bonus"), 250ms + 4000ms);
    EXPECT_TRUE(shows("game_reel"));
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 112));
}

TEST_F(QuenviskBonus, TheFifthPullEndsTheWheelWithoutAPress)
{
    // State 7 has to play like state 1. An xBet of 0 is the bomb, which is reported later but
    // closes sooner.
    const struct {
        int state;
        int xBet;
        Duration untilReport;
        Duration untilClosed;
    } cases[] = {{1, 20, 400ms, 4000ms}, {1, 0, 800ms, 1500ms}, {7, 30, 400ms, 4000ms}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.xBet);
        // The rounds share one opened game, so the checks that follow prove that nothing of the
        // last bonus is left over.
        enter();
        EXPECT_EQ(symbol(), "seif");
        EXPECT_EQ(total(), "0");
        EXPECT_EQ(enabled(), allRopes);
        EXPECT_FALSE(over());
        for (const char* button : {"line9", "line7", "line5", "line3"}) {
            pull(button, 5, each.state);
            untilOffered();
        }

        allowEnd();
        // Line1 is kept for last, so a single turn of 700 ms brings the end, and the report
        // follows without a tap on start.
        pull("line1", each.xBet, each.state);
        EXPECT_EQ(advanceUntil([this] { return over(); }), turn);
        EXPECT_EQ(total(), std::to_string(9 * each.xBet));
        EXPECT_EQ(enabled(), "");
        EXPECT_EQ(untilEndIsReported(), each.untilReport);
        EXPECT_EQ(untilClosed("game_bonus"), each.untilClosed);
        // The four earlier wins of 45 do not count: 20 gives 991 + 180 = 1171, the bomb leaves
        // 991.
        EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 9 * each.xBet));
    }
}

TEST_F(QuenviskBonus, TheBombBlowsUpWhatWasWon)
{
    enter();
    pull("line3", 8);
    untilOffered();
    allowEnd();
    // An xBet of 0 is the bomb: the 9 * 8 = 72 won before is gone.
    pull("line1", 0);
    advance(turn);
    EXPECT_EQ(symbol(), "bomba");
    EXPECT_EQ(total(), "0");
    EXPECT_TRUE(over());
    EXPECT_EQ(untilEndIsReported(), 800ms);
    EXPECT_FALSE(plays("QuenBonusBackground"));

    takeSounds();
    // The explosion falls somewhere between report and closing, so the two waits are added up to
    // 1500 ms.
    const Duration fuse = advanceUntil([this] { return shows("game_bonus.flashBomb"); });
    EXPECT_EQ(frame("game_bonus.bonus_rotate.bonus_symbols.bonsym_bomba"), 10);
    EXPECT_EQ(frame("game_bonus.flashBomb"), 2);
    EXPECT_EQ(fuse + untilClosed("game_bonus"), 1500ms);
    EXPECT_THAT(takeSounds(), ElementsAre("QuenBonusBomba"));
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit));
}

// The super bonus

TEST_F(QuenviskBonus, TheStarKeyLeadsToASuperPrizeThatReplacesTheTotal)
{
    enter();
    pull("line3", 8);
    untilOffered();
    // State 2, here as a string, turns up the superquen, and 300 is the multiplier for whichever
    // black rope is chosen.
    pull("line1", 300, "2");
    advance(turn);
    EXPECT_EQ(symbol(), "superquen");
    mark();
    EXPECT_EQ(untilOffered(), 400ms + 1500ms);
    EXPECT_THAT(sounds(), ElementsAre("400 QuenSuperBonusIntro 1", "1900 QuenSuperBonusBackground 1 x9999"));
    EXPECT_FALSE(plays("QuenBonusBackground"));
    EXPECT_FALSE(shows("game_bonus.bonus_rotate"));
    EXPECT_EQ(enabled(), allRopes);
    EXPECT_EQ(text("game_bonus.supercredit"), "991");
    EXPECT_EQ(text("game_bonus.supertotal_bet"), "9");
    EXPECT_EQ(text("game_bonus.supertotal_win"), "0");

    allowEnd();
    server.takeMethods();
    mark();
    // Black rope 7 picks plate 3. The two taps after it, on a rope and on a button, come too late
    // to change that.
    tap("game_bonus.superbonus_quen_anim.super_rope_black7");
    tap("game_bonus.superbonus_quen_anim.super_rope_black1");
    tap("line1");
    EXPECT_THAT(sounds(), ElementsAre("0 QuenSuperBonusExit 1"));
    EXPECT_FALSE(plays("QuenSuperBonusBackground"));
    EXPECT_FALSE(shows("game_bonus.superbonus_quen_anim"));
    EXPECT_EQ(showing("game_bonus.super_rope"), "3");
    EXPECT_EQ(text("game_bonus.super_rope3.super_prize"), "300");
    EXPECT_EQ(plates()[3], "300");
    EXPECT_THAT(plates(), testing::UnorderedElementsAre("100", "200", "300", "400", "500"));
    // 9 * 300 = 2700 takes the place of the 72 from the wheel.
    EXPECT_EQ(text("game_bonus.supertotal_win"), "2700");
    // The choice needs no request, since the prize came with the pull; the server hears of the end
    // 11111 ms after it.
    EXPECT_THAT(server.takeMethods(), IsEmpty());

    EXPECT_EQ(untilEndIsReported(), 11111ms);
    EXPECT_EQ(untilClosed("game_bonus"), 10ms);
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 2700));
}

TEST_F(QuenviskBonus, AnUnusualSuperPrizeStandsAmongFourOfTheUsualOnes)
{
    enterSuperBonus(250);
    allowEnd();
    tap("line9");
    Log others = plates();
    EXPECT_EQ(others.back(), "250");
    others.pop_back();
    // IsSubsetOf pairs each element with a different one, so a prize that stands twice among the
    // four others fails as well.
    EXPECT_THAT(others, testing::IsSubsetOf({"100", "200", "300", "400", "500"}));
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 2250));
}

TEST_F(QuenviskBonus, EveryMissedSuperPrizeIsAsLikelyOnEveryOtherPlate)
{
    constexpr int rounds = 40;
    std::map<std::pair<int, std::string>, int> seen;
    for (int round = 0; round < rounds; ++round) {
        enterSuperBonus(100);
        allowEnd();
        // Line5 puts the 100 on plate 2 in each round, which leaves 200 to 500 to be shuffled over
        // the other four plates.
        tap("line5");
        for (int plate = 0; const std::string& prize : plates())
            ++seen[{plate++, prize}];
        untilIdle();
    }
    // One pair for the chosen plate and 4 * 4 for the others. The size has to be checked before
    // the look-ups below, because operator[] adds a missing pair.
    EXPECT_EQ(seen.size(), 1 + 4 * 4);
    EXPECT_EQ(seen[std::pair(2, std::string("100"))], rounds);

    // Chi-squared over the four other plates, with nine degrees of freedom. A fair shuffle stays below 27.9 but
    // once in a thousand; sorting by a random comparison, which keeps the last prize last half the time, does not.
    constexpr double expected = rounds / 4.0;
    double chiSquared = 0;
    for (const int plate : {0, 1, 3, 4}) {
        for (const char* prize : {"200", "300", "400", "500"}) {
            const int count = seen[{plate, prize}];
            // With 10 expected, a count of 14 adds 16 / 10 = 1.6.
            chiSquared += (count - expected) * (count - expected) / expected;
        }
    }
    EXPECT_LT(chiSquared, 27.9);
}

// The server

TEST_F(QuenviskBonus, TheBonusEndsOnlyWhenTheServerHasHeardOfIt)
{
    enter();
    pull("line1", 4);
    untilOffered();
    server.takeMethods();
    // The first report gets no answer. The game then asks with reStartGame, learns that the bonus
    // is still in state 1, and reports the end again.
    server.lose("stopBonusGame");
    server.reply("reStartGame", {{"state", 1}, {"xBet", 4}});
    tap("start");
    // Queued after the tap, so that it answers the second report and not the lost one.
    allowEnd();
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 36));
    EXPECT_THAT(server.takeMethods(), ElementsAre("stopBonusGame", "reStartGame", "stopBonusGame"));
}

TEST_F(QuenviskBonus, ARefusedPullLeavesTheWheelStillUnderAnAlert)
{
    enter();
    // The message goes into the alert and the jackpot into its display, but no turn starts: the
    // rotating sound, due after 100 ms, is missing below.
    server.reply("startBonusGame", {{"status", "error"}, {"message", "Нельзя"}, {"jackpot", 77.5}});
    tap("line1");
    advance(10s);
    EXPECT_THAT(dialogs.texts(), ElementsAre("Стоп|Нельзя|ОЗНАКОМЛЕН"));
    EXPECT_EQ(jackpot(), "78");
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(sounds(), ElementsAre("0 QuenSelectBet 1"));

    answer("ОЗНАКОМЛЕН");
    advance(10s);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(QuenviskBonus, LostAnswersLeaveTheCreditEqualToTheStandInsLedger)
{
    // Spins until a bonus turns up; where a win waits instead, the next press on start takes it.
    while (!find("game_bonus")) {
        tap("start");
        advanceUntil([this] { return find("game_bonus") || idle() || takeOrRisk(); });
    }
    untilOffered();
    server.takeMethods();
    server.lose("startBonusGame");
    server.lose("stopBonusGame", 502);

    // Whatever the wheel brings: collect a win, pick a black rope, or watch the bomb.
    tap("line3");
    untilOffered();
    // After a bomb the bonus may have closed already, and then there is nothing to tap.
    if (find("game_bonus"))
        tap(shows("game_bonus.bg_super_bonus") ? "line1" : "start");
    const double shown = std::stod(creditWhenIdle());
    EXPECT_EQ(shown, ledger());
    EXPECT_THAT(server.takeMethods(), ElementsAre("startBonusGame", "reStartGame", "stopBonusGame", "reStartGame"));
}

} // namespace
} // namespace slot::test
