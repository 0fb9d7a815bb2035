/*
 * Plays Mirvendel's side games against scripted answers and checks them to the millisecond:
 * guessing a colour, climbing over the lilies and searching with the lantern. The fixtures open
 * the game, and those for the risk and the lantern also enter the side game, so their tests begin
 * inside it. After a step, times and sounds count from the moment at which it is served. Prizes
 * are followed from the server's answer through the counters on the screen to the credit, which
 * has to be exact even where the counters round.
 */
#include "game/side/SideTest.h"

#include <set>

namespace slot::test {
namespace {

class MirvendelRiskTest : public SideTest {
protected:
    MirvendelRiskTest()
    {
        open("Mirvendel");
        risk();
    }

    // The spin leaves a balance of 985 and a win of 45.9, of which the side game shows 45. The
    // mark comes before the tap, so that times and sounds count from the entry. It can be called
    // again after a loss, since it begins with a spin of its own.
    void risk()
    {
        spinToWin(985, 45.9);
        mark();
        tap("bet");
    }

    // Waits for the buttons first, because a tap in the pause after a guess is ignored, and sets
    // the answer before the tap that asks for it.
    void guess(const QString& target, const QJsonValue& riskWin)
    {
        whenEnabled("bet double start");
        server.reply("riskGame", {{"riskWin", riskWin}});
        mark();
        tap(target);
    }

    // The design names the red frame, and any other frame counts as black.
    bool isRed(const QString& path) { return frame(path) == clip(path).design().labels.value("red"); }

    /// The newest first, each as r or b.
    std::string strip()
    {
        std::string colors;
        for (int n = 1; n <= 5; ++n)
            colors += isRed("game_double.lastGlimp" + QString::number(n)) ? 'r' : 'b';
        return colors;
    }

    /// The figure's colour, and the scene that it has just begun.
    std::string result(int number)
    {
        const QString figure = "game_double.glimp" + QString::number(number);
        // Asking for a scene that plays and is on frame 1 rules out one left from an earlier
        // attempt, which matters once a figure is used again.
        for (const char* scene : {"win", "loss"})
            if (const QString path = figure + ".glimp." + scene;
                shows(path) && clip(path).playing() && frame(path) == 1)
                return (isRed(figure) ? "red " : "black ") + std::string(scene);
        return "none";
    }
};

TEST_F(MirvendelRiskTest, RightGuessesByButtonAndByTouchFillTheFiguresAndTheStrip)
{
    const std::pair<const char*, std::string> ways[] = {
        {"bet", "red"}, {"double", "black"}, {"game_double.black", "black"}, {"game_double.red", "red"}};

    for (int attempt = 1; attempt <= 10; ++attempt) {
        SCOPED_TRACE(attempt);
        // bet is the button for red and double the one for black. Attempt 1 picks index 1, double,
        // and attempt 4 wraps round to index 0, bet.
        const auto& [target, color] = ways[attempt % 4];
        const std::string before = strip();
        // Each right guess doubles the win: 90 after the first and 46080 after the tenth. With the
        // balance of 985 that makes the 47065 at the end.
        const int win = 45 << attempt;
        EXPECT_EQ(text("game_double.attempt"), std::to_string(attempt));

        guess(target, win);
        EXPECT_EQ(server.lastOf("riskGame"), QJsonObject({{"bet", 1}, {"lines", 15}, {"cardColor", color.c_str()}}));
        // The figures fill up to the eighth, which attempts 9 and 10 then use again.
        EXPECT_EQ(result(std::min(attempt, 8)), color + " win");
        // The new colour enters at the front, and the oldest of the five drops out.
        EXPECT_EQ(strip(), color.front() + before.substr(0, 4));
        EXPECT_EQ(text("game_double.riskPrize"), std::to_string(win));
        EXPECT_EQ(score("winall"), std::to_string(win));
        EXPECT_THAT(sounds(), ElementsAre("0 GlimpRiskWin 0.5"));

        // This tap falls into the pause after the guess and must not count, which the number of
        // requests confirms two lines below.
        tap("game_double.red");
        EXPECT_EQ(whenEnabled("bet double start"), 1300ms);
        EXPECT_EQ(std::ssize(server.callsOf("riskGame")), attempt);
    }
    tap("start");
    EXPECT_EQ(creditWhenIdle(), "47065");
}

TEST_F(MirvendelRiskTest, AWrongGuessShowsTheOtherColourAndEndsWithNothing)
{
    std::set<std::string> openingStrips;
    // A negative win and one that is not a number count as a loss, just like 0.
    for (const QJsonValue& riskWin : {QJsonValue(0), QJsonValue(-5), QJsonValue("plenty")}) {
        // The set is empty in the first round, so the guess is red, and holds one strip in the
        // second, so the guess is black. Both colours are thus tried whatever strips appear.
        const bool onRed = openingStrips.size() != 1;
        openingStrips.insert(strip());
        guess(onRed ? "bet" : "double", riskWin);
        EXPECT_EQ(result(1), onRed ? "black loss" : "red loss");
        // The strip records the colour that came up, which after a wrong guess is the other one.
        EXPECT_EQ(strip().front(), onRed ? 'b' : 'r');
        EXPECT_EQ(text("game_double.riskPrize") + ' ' + score("winall"), "0 0");
        EXPECT_THAT(sounds(), ElementsAre("0 GlimpRiskLoss 0.5"));
        EXPECT_EQ(whenClosed("game_double"), 1200ms);
        EXPECT_EQ(creditWhenIdle(), "985");
        risk();
    }
    EXPECT_GT(openingStrips.size(), 1U);
}

TEST_F(MirvendelRiskTest, CollectingTakesHalfASecondInWhichNoGuessCounts)
{
    EXPECT_THAT(sounds(), ElementsAre("0 GlimpRiskGameBg 0.3 loop"));
    EXPECT_EQ(frame("msg"), 1);
    EXPECT_EQ(text("game_double.riskPrize"), "45");
    // Only the first tap counts. It collects the win, and the two guesses after it send no
    // riskGame.
    for (const char* target : {"start", "game_double.red", "double"})
        tap(target);
    EXPECT_EQ(whenClosed("game_double"), 500ms);
    EXPECT_FALSE(plays("GlimpRiskGameBg"));
    EXPECT_THAT(server.callsOf("riskGame"), IsEmpty());
    EXPECT_EQ(creditWhenIdle(), "1030");
}

class MirvendelBonusTest : public SideTest {
protected:
    MirvendelBonusTest() { open("Mirvendel"); }

    QPointF place(const QString& name) { return clip("game_bonus." + name).position(); }
    std::string glimpAt() { return QString("%1,%2").arg(place("glimp").x()).arg(place("glimp").y()).toStdString(); }
    bool crowned() { return shows("game_bonus.glimp.korona"); }
};

TEST_F(MirvendelBonusTest, GlimpAppearsAndThenHopsBackAndForth)
{
    enterBonus();
    EXPECT_THAT(sounds(), ElementsAre("0 GlimpBonusBg 0.3 loop"));
    EXPECT_EQ(text("game_bonus.credits") + ' ' + text("game_bonus.betPerLine"), "900 15");
    EXPECT_THAT(frameChanges(1049ms, "game_bonus.glimpShow"), ElementsAre("390 2", "520 3"));
    EXPECT_TRUE(shows("game_bonus.glimpShow.korona"));
    EXPECT_EQ(whenEnabled("start"), 1050ms);
    EXPECT_FALSE(shows("game_bonus.glimpShow"));
    EXPECT_TRUE(crowned());

    mark();
    // The hop itself takes 240 ms, and he rests for the other 400 ms of each 640 ms period.
    EXPECT_THAT(frameChanges(640ms, "game_bonus.glimp"),
                ElementsAre("30 2", "60 3", "90 4", "120 5", "150 6", "180 7", "210 8", "240 9"));
    // He changes place 30 ms into a hop, so the next change comes at 640 + 30 = 670 ms and the
    // others follow every 640 ms. The lilies lie 97 apart from 172 to 560, and he turns round at
    // both ends.
    EXPECT_THAT(
        changes(5200ms, [&] { return QString::number(place("glimp").x()).toStdString(); }),
        ElementsAre("670 463", "1310 560", "1950 463", "2590 366", "3230 269", "3870 172", "4510 269", "5150 366"));
}

TEST_F(MirvendelBonusTest, APressIsServedWhenTheHopOrThePauseEndsAndThePrizeFliesInThere)
{
    enterBonus();
    // The press comes 100 ms into the first hop, which lasts 240 ms, so the step has to wait for
    // the remaining 140 ms.
    advanceTo(1050ms + 100ms);
    EXPECT_EQ(bonusStep(45, 3), 140ms);
    // The digits after the slash are the rows that still show. Row 2 vanishes at 300 ms, just when
    // the win sounds.
    EXPECT_THAT(changes(500ms, [&] { return glimpAt() + '/' + showing("game_bonus.row"); }),
                ElementsAre("100 463,409/2345", "300 463,409/345"));
    EXPECT_THAT(sounds(), ElementsAre("300 GlimpBonusWin 0.3"));
    // The multiple shows first, at height 419, and has sunk to 500 by 1900 ms. The prize then
    // rises from that height and is in place when start is enabled.
    advanceTo(1200ms);
    EXPECT_EQ(place("xBetLabel2"), QPointF(463, 419));
    EXPECT_EQ(place("xBetPrize2"), QPointF(463, 419));
    EXPECT_EQ(text("game_bonus.xBetPrize2.xBetPrize"), "3");
    advanceTo(1900ms);
    EXPECT_EQ(place("xBetLabel2").y(), 500);
    EXPECT_EQ(place("prize2").y(), 500);
    EXPECT_EQ(whenEnabled("start"), 2600ms);
    EXPECT_EQ(place("prize2"), QPointF(463, 419));
    EXPECT_EQ(text("game_bonus.prize2.xBetWin"), "45");

    // Five hops on, he rests on the leftmost lily.
    advanceTo(3000ms + 4 * 640ms + 250ms);
    // Hopping resumes at 3000 ms, 400 ms after start is enabled. Four periods and 250 ms later the
    // fifth hop is over, and 640 - 250 = 390 ms of its period remain to be waited.
    EXPECT_EQ(bonusStep(30, 2), 390ms);
    advanceTo(100ms);
    EXPECT_EQ(glimpAt(), "172,309");
    advanceTo(2600ms);
    // The prize stands at x 210 although he is at 172, whereas at 463 both had the same x.
    EXPECT_EQ(place("prize3"), QPointF(210, 319));
    // Pressed as soon as start is enabled, so the whole rest of 400 ms is still ahead.
    EXPECT_EQ(bonusStep(30, 2), 400ms);
}

TEST_F(MirvendelBonusTest, BelowABetOf15TheFirstFallEndsItWithTheTotalThatTheServerNames)
{
    tap("line1");
    setBet(10);
    enterBonus();
    // The step brings no prize, but the server names a total of 7, and the credit follows that
    // total: 900 + 7 = 907. The counter on the screen stays empty all the while.
    bonusStep(0, 0, 7);
    EXPECT_FALSE(crowned());
    EXPECT_THAT(changes(300ms, [&] { return plays("GlimpBonusBg") ? "music" : "none"; }), ElementsAre("300 none"));
    EXPECT_THAT(frameChanges(2400ms, "game_bonus.glimp"),
                ElementsAre("400 27", "600 28", "700 29", "800 30", "900 31", "1000 32", "1200 33", "1400 34",
                            "1600 35", "1800 36", "1900 37", "2000 38", "2100 39", "2400 40"));
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    advanceTo(2999ms);
    EXPECT_THAT(sounds(), ElementsAre("300 GlimpBonusLoss 0.3"));
    EXPECT_EQ(text("game_bonus.prizeWonTxt"), "");
    EXPECT_EQ(whenClosed("game_bonus"), 3000ms);
    EXPECT_EQ(creditWhenIdle(), "907");
}

TEST_F(MirvendelBonusTest, TheCrownSavesOneFall)
{
    enterBonus();
    // With the crown on, an answer without a prize does not end the game. The crown is used up by
    // it, so the same answer further down is final.
    bonusStep(0);
    advanceTo(600ms);
    EXPECT_TRUE(crowned());
    EXPECT_THAT(frameChanges(2400ms, "game_bonus.glimp"),
                ElementsAre("700 41", "800 42", "900 43", "1100 44", "1300 45", "1500 44", "1700 45", "1900 43",
                            "2000 42", "2100 46", "2200 47", "2300 48", "2400 49"));
    EXPECT_EQ(whenEnabled("start"), 3100ms);
    advanceTo(3130ms);
    EXPECT_EQ(glimpAt(), "463,309");
    EXPECT_FALSE(crowned());
    EXPECT_TRUE(plays("GlimpBonusBg"));

    bonusStep(45, 3, 45);
    bonusStep(0, 0, 45);
    // The saved 45 has a multiple of 3 and is therefore counted in three steps of 60 ms. With the
    // fall and the pauses around the count that gives 3580 ms.
    EXPECT_EQ(whenClosed("game_bonus"), 2400ms + 400ms + 3 * 60ms + 400ms + 200ms);
    EXPECT_EQ(creditWhenIdle(), "945");
}

TEST_F(MirvendelBonusTest, OnTheTopRowThePrizesAreCountedInTurnAndTheExactTotalIsHandedOn)
{
    enterBonus();
    bonusStep(50, 3, 50);
    bonusStep(20, 0, 70);
    bonusStep(30, 2, 100);
    bonusStep(15, 1, 115);
    advanceTo(2600ms);
    markWithItsSounds();
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    // A prize is counted in as many steps as its multiple, and the step is rounded: 50 / 3 gives
    // 17, so three steps add 51 instead of 50.
    EXPECT_THAT(textChanges(280ms, "game_bonus.prize2.xBetWin", "game_bonus.prizeWonTxt"),
                ElementsAre("100 50/0", "160 33/17", "220 16/34", "280 0/51"));
    EXPECT_EQ(place("prize2").y(), 500);
    EXPECT_FALSE(plays("GlimpTakeWin"));
    // The 20 has no multiple and goes over at once, the 30 goes in two steps of 15, and the last
    // 15 in one. The counter ends at 116, one above the true sum, yet the lantern game receives
    // the server's 115.
    EXPECT_THAT(changes(2060ms, [&] { return text("game_bonus.prizeWonTxt"); }),
                ElementsAre("680 71", "1140 86", "1200 101", "1660 116"));
    EXPECT_EQ(text("game_bonus.prize3.xBetWin"), "0"); // a prize without a multiple empties at once
    EXPECT_THAT(frameChanges(2459ms, "game_bonus.glimp"), ElementsAre("2160 50", "2260 51", "2360 52"));
    EXPECT_EQ(place("glimp").y(), 9);

    EXPECT_EQ(whenClosed("game_bonus"), 2460ms);
    // The counting sound starts three times for four prizes, since the 20 that goes over at once
    // has none.
    EXPECT_THAT(sounds(),
                ElementsAre("100 GlimpTakeWin 0.6 from 20 loop", "1080 GlimpTakeWin 0.6 from 20 loop",
                            "1600 GlimpTakeWin 0.6 from 20 loop", "2060 Glimp 0.4", "2460 GlimpSuperBonusBg 0.3 loop"));
    EXPECT_EQ(text("super_bonus.credits") + ' ' + text("super_bonus.betPerLine") + ' ' +
                  text("super_bonus.bonusWonTxt"),
              "900 15 115");
}

TEST_F(MirvendelBonusTest, AFallSavedOnTheTopRowStillLeadsToTheLanternWithoutTheCrown)
{
    enterBonus();
    // Three prizes take him up to the row below the top, with totals of 15, 30 and 45, and the
    // fourth step is the fall.
    for (int row = 2; row <= 4; ++row)
        bonusStep(15, 1, 15 * (row - 1));
    bonusStep(0, 0, 45);
    // Each of the three prizes needs one step of 60 ms and a pause of 400 ms, hence 3 * 460 ms,
    // and the whole wait is 4280 ms.
    EXPECT_EQ(when([&] { return frame("game_bonus.glimp") == 50; }), 2400ms + 400ms + 3 * 460ms + 100ms);
    EXPECT_FALSE(crowned());
    whenClosed("game_bonus");
    EXPECT_EQ(text("super_bonus.bonusWonTxt"), "45");
}

class MirvendelLanternTest : public SideTest {
protected:
    MirvendelLanternTest()
    {
        open("Mirvendel");
        // Brings along 40 already won, which with the balance of 900 makes the 940 that the final
        // credits below build on.
        enterSuperBonus(4);
    }

    std::string scene()
    {
        return showing("super_bonus.", {"fanar", "left.win", "left.loss", "right.win", "right.loss", "infoFind",
                                        "infoWin", "infoOver", "super_xBet"});
    }
};

TEST_F(MirvendelLanternTest, TheLanternSwingsAndStartWorksOnlyWhileItRests)
{
    // On frame 3 the lantern points to the left stump, on frame 1 to the right one, and frame 2
    // lies between them. It rests for 1500 ms with start enabled, as from 1800 to 3300 ms, and
    // then swings for 600 ms.
    const auto look = [&] { return std::to_string(frame("super_bonus.fanar")) + enabled(); };
    EXPECT_THAT(changes(5500ms, look),
                ElementsAre("1600 2", "1800 3start", "3300 3", "3700 2", "3900 1start", "5400 1"));

    // However slow the server is, the lantern stays where the press found it.
    server.delay("startSuperBonusGame", 4s);
    superBonusStep("start", 20);
    // The single change in these 4 s comes with the answer, so neither the frame nor the buttons
    // moved while the request was out.
    EXPECT_THAT(changes(4000ms, [&] { return look() + scene(); }), ElementsAre("4000 3left.win"));
}

TEST_F(MirvendelLanternTest, EyesBlinkInEitherStumpButNeverInBoth)
{
    EXPECT_THAT(changes(699ms, [&] { return showing("super_bonus.glaz"); }), IsEmpty());
    std::set<std::string> seen;
    // Goes on from 699 ms and samples every 100 ms until the minute is up. An instant with both
    // eyes open would add "12" to the set and fail the comparison.
    for (; elapsed() < 1min; advance(100ms))
        seen.insert(showing("super_bonus.glaz"));
    EXPECT_THAT(seen, ElementsAre("", "1", "2"));
}

TEST_F(MirvendelLanternTest, GlimpFindsAPrizeWhereTheLanternPointsAndThenTheCrocodile)
{
    superBonusStep("start", 30, 2);
    EXPECT_EQ(scene(), "left.win");
    EXPECT_THAT(changes(120ms, [&] { return scene() + '/' + text("super_bonus.prizeWonTxt"); }),
                ElementsAre("120 left.win infoWin super_xBet/30"));
    EXPECT_EQ(text("super_bonus.super_xBet.xBetPrizeTxt") + ' ' + text("super_bonus.super_xBet.xBetWin"), "2 30");
    EXPECT_THAT(frameChanges(1799ms, "super_bonus.left.win"), ElementsAre("180 3", "540 4", "660 5"));
    EXPECT_THAT(changes(1800ms, [&] { return scene(); }), ElementsAre("1800 fanar infoFind"));
    EXPECT_EQ(whenEnabled("start"), 2400ms);
    EXPECT_THAT(sounds(), ElementsAre("60 Glimp 0.5"));

    // The lantern rests on the two sides in turn, so this second press meets it on the right.
    superBonusStep("start", 0);
    EXPECT_EQ(scene(), "right.loss");
    EXPECT_THAT(context.mixer.playing(), ElementsAre("GlimpSuperBonusLoss", "GlimpSuperBonusLoss"));
    EXPECT_THAT(changes(300ms, [&] { return scene(); }), ElementsAre("300 right.loss infoOver"));
    EXPECT_THAT(frameChanges(2400ms, "super_bonus.right.loss"),
                ElementsAre("450 3", "600 4", "750 5", "900 6", "1050 7"));

    // Thirty in 25 rounded steps leaves 5 on the screen, but nothing of it is lost.
    advanceTo(4300ms);
    // The steps come every 80 ms from 2400 ms on, each worth 30 / 25 rounded to 1. The 24th at
    // 4320 ms leaves 6 and makes 64 of the 40, and the 25th ends at 5 and 65. The credit still
    // gains the full 30: 900 + 40 + 30 = 970.
    EXPECT_THAT(textChanges(4599ms, "super_bonus.prizeWonTxt", "super_bonus.bonusWonTxt"),
                ElementsAre("4320 6/64", "4400 5/65"));
    EXPECT_FALSE(plays("GlimpTakeWin"));
    EXPECT_THAT(sounds(), ElementsAre("0 GlimpSuperBonusLoss 0.7", "0 GlimpSuperBonusLoss 0.5",
                                      "2400 GlimpTakeWin 0.6 from 20 loop"));
    EXPECT_EQ(whenClosed("super_bonus"), 4600ms);
    EXPECT_EQ(creditWhenIdle(), "970");
}

TEST_F(MirvendelLanternTest, WithNoPrizeItEndsWithTheCrocodile)
{
    superBonusStep("start", 0);
    // Nothing was found, so there is nothing to count, and the game closes at the moment when the
    // counting would begin. The 40 brought along are still paid.
    EXPECT_EQ(whenClosed("super_bonus"), 2400ms);
    EXPECT_EQ(creditWhenIdle(), "940");
}

TEST_F(MirvendelLanternTest, TheSixthPressBringsTheCrocodileWithoutAsking)
{
    // The sides alternate from the left, so the five prizes leave the right stump for the sixth
    // press.
    for (int prize = 1; prize <= 5; ++prize)
        superBonusStep("start", 100);
    whenEnabled("start");
    // No answer is scripted for this press, because the game ends without a request, and the log
    // shows five requests for six presses. The credit becomes 900 + 40 + 500 = 1440.
    tap("start");
    EXPECT_EQ(scene(), "right.loss");
    EXPECT_EQ(text("super_bonus.prizeWonTxt"), "500");
    EXPECT_EQ(creditWhenIdle(), "1440");
    EXPECT_EQ(server.callsOf("startSuperBonusGame").size(), 5U);
}

} // namespace
} // namespace slot::test
