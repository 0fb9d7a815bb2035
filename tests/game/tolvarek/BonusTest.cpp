/*
 * Checks Tolvarek's two bonus screens: the one where a walking prisoner lifts stones for prizes,
 * and the raft that follows once five lifts are done. The fixtures open the game, and each test
 * then spins into the bonus, queues the server's answers and compares frames, texts and sounds at
 * exact times since the last mark. To reach the raft, `enterSuperBonus` plays the first screen
 * through with five prizes of 10, so the raft starts with a total of 50. That total is part of the
 * credit once the game is idle again.
 */
#include "game/side/SideTest.h"

namespace slot::test {
namespace {

class TolvarekBonusTest : public SideTest {
protected:
    TolvarekBonusTest() { open("Tolvarek"); }

    std::string stones() { return showing("game_bonus.k_"); }
    std::string rows() { return showing("game_bonus.zaval.row"); }
    std::string zekX() { return QString::number(clip("game_bonus.zek").position().x()).toStdString(); }
    Log counted(Duration end) { return textChanges(end, "game_bonus.prizeWonTxt", "game_bonus.bonusWonTxt"); }
};

TEST_F(TolvarekBonusTest, ThePrisonerClimbsOutAndThenWalksBackAndForth)
{
    enterBonus();
    EXPECT_EQ(text("game_bonus.credits") + ' ' + text("game_bonus.betPerLine"), "900 9");
    EXPECT_THAT(frameChanges(1199ms, "game_bonus.zekUp"), ElementsAre("200 2", "900 3", "1100 4"));
    EXPECT_FALSE(shows("game_bonus.zek"));
    EXPECT_EQ(whenEnabled("start"), 1200ms);
    EXPECT_EQ(frame("game_bonus.zekUp"), 1);
    EXPECT_THAT(sounds(), ElementsAre("0 BonusBackgroundTolvarek 0.4 loop", "800 SvistTolvarek 0.7"));

    mark();
    // A stride takes 900 ms and 65 pixels. Frames 2 to 4 walk to the right and 6 to 8 to the left,
    // so he turns at 486, and later at 226: five stops in all, one for each stone.
    EXPECT_THAT(changes(2700ms, [&] { return std::to_string(frame("game_bonus.zek")) + '@' + zekX(); }),
                ElementsAre("180 2@356", "360 3@356", "540 4@356", "1080 2@421", "1260 3@421", "1440 4@421",
                            "1980 6@486", "2160 7@486", "2340 8@486"));
    EXPECT_THAT(changes(7500ms, [&] { return zekX(); }),
                ElementsAre("2880 421", "3780 356", "4680 291", "5580 226", "6480 291", "7380 356"));
}

TEST_F(TolvarekBonusTest, HeLiftsTheStoneThatHeIsWalkingToAndItsPrizeIsCounted)
{
    enterBonus();
    // He comes out at 1200 ms, so this is 100 ms into his third stride, which leads from 486 back
    // to 421.
    advanceTo(1200ms + 2 * 900ms + 100ms);
    server.reply("startBonusGame", {{"win", 50}, {"xBet", 3}});
    mark();
    tap("start");
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(frameChanges(1399ms, "game_bonus.zek"), ElementsAre("80 6", "260 7", "440 8", "1000 9", "1200 10"));
    EXPECT_THAT(sounds(), ElementsAre("1200 ZekUpperStart 0.7"));
    // The request waits until he has finished the stride and taken hold of the stone, 1400 ms
    // after the press.
    EXPECT_EQ(when([&] { return !server.callsOf("startBonusGame").empty(); }), 1400ms);

    markWithItsSounds();
    EXPECT_EQ(zekX(), "421");
    // The stop at 421 is the fourth from the left, so stone 4 goes first; then the other stones
    // vanish, and at last the first row.
    EXPECT_THAT(changes(1400ms, [&] { return stones() + '/' + rows(); }),
                ElementsAre("200 1235/12345", "1000 /12345", "1400 /2345"));
    EXPECT_EQ(text("game_bonus.prizeWonTxt"), "50");
    // The multiple sets the number of ticks, 50 ms apart: 50 in 3 ticks is 17 each after rounding,
    // and the last tick moves the remaining 16.
    EXPECT_THAT(counted(2049ms), ElementsAre("1950 33/17", "2000 16/34"));
    EXPECT_EQ(whenEnabled("start"), 2050ms);
    EXPECT_EQ(text("game_bonus.prizeWonTxt") + '/' + text("game_bonus.bonusWonTxt"), "/50");
    EXPECT_EQ(stones(), "12345");
    EXPECT_THAT(sounds(), ElementsAre("400 ZekUpperStop 0.7", "1000 KamniHidden 0.7", "1400 ZavalRow 0.7",
                                      "1900 GlimpTransferWin 0.7"));

    // He goes on to the left; a prize without a multiple is not counted up.
    bonusStep(7, 0);
    EXPECT_EQ(zekX(), "356");
    EXPECT_THAT(counted(1900ms), ElementsAre("1400 7/50", "1900 /57"));
    EXPECT_EQ(enabled(), "start");
}

TEST_F(TolvarekBonusTest, BelowABetOf45TheFirstCollapseEndsItAndThePrizesSoFarAreKept)
{
    // Seven lines at 6 make a bet of 42, just below the 45 that brings the shovel; its clip then
    // rests on frame 8.
    tap("line7");
    setBet(6);
    enterBonus();
    EXPECT_EQ(frame("game_bonus.lopata"), 8);
    bonusStep(84);
    bonusStep(0);
    EXPECT_THAT(changes(1200ms,
                        [&] {
                            return rows() + (shows("game_bonus.zek") ? "+zek" : "") +
                                   (shows("game_bonus.fright") ? "+fright" : "");
                        }),
                ElementsAre("800 345+fright", "1000 +fright", "1200 "));
    EXPECT_TRUE(shows("game_bonus.zavalLoss"));
    advanceTo(2750ms);
    EXPECT_EQ(frame("game_bonus.zavalLoss"), 36);
    EXPECT_THAT(sounds(), ElementsAre("400 ZekUpperStop 0.7", "1000 ZavalLoss 0.7", "1350 FlyAngel 0.7"));

    EXPECT_EQ(whenClosed("game_bonus"), 3750ms);
    EXPECT_FALSE(plays("BonusBackgroundTolvarek"));
    // The 84 won before the collapse is kept: 900 + 84.
    EXPECT_EQ(creditWhenIdle(), "984");

    enterBonus();
    bonusStep(0);
    whenClosed("game_bonus");
    EXPECT_TRUE(idle());
    EXPECT_EQ(score("credit"), "900");
}

TEST_F(TolvarekBonusTest, TheShovelDigsHimOutOnce)
{
    // Nine lines at 5 make exactly 45, the smallest bet with the shovel.
    setBet(5);
    enterBonus();
    bonusStep(0);
    EXPECT_THAT(frameChanges(3389ms, "game_bonus.lopata"),
                ElementsAre("2910 2", "2990 3", "3070 4", "3150 5", "3230 6", "3310 7"));
    EXPECT_EQ(whenEnabled("start"), 3390ms);
    EXPECT_EQ(sounds().back(), "2750 LopataHidden 0.7");
    EXPECT_EQ(frame("game_bonus.zavalLoss"), 1);
    EXPECT_TRUE(shows("game_bonus.zek"));
    // All five stones are back, but the collapse has used up a row like any other lift.
    EXPECT_EQ(stones() + '/' + rows(), "12345/2345");

    // The shovel is spent, so a second collapse closes the bonus.
    bonusStep(0);
    EXPECT_EQ(whenClosed("game_bonus"), 3750ms);
    EXPECT_TRUE(idle());
}

TEST_F(TolvarekBonusTest, ACollapseSavedOnTheFifthLiftStillLeadsToTheRaft)
{
    setBet(5);
    enterBonus();
    // The prizes add up to 315, the total that the raft must open with; the fifth lift is the
    // collapse.
    for (const int win : {45, 90, 45, 135, 0})
        bonusStep(win);
    advanceTo(3390ms);
    EXPECT_TRUE(shows("game_bonus.zek"));
    // He is dug out at 3390 ms, when the button would otherwise come back, but with no row left
    // the screen closes a second later.
    EXPECT_EQ(enabled(), "");

    EXPECT_EQ(whenClosed("game_bonus"), 4390ms);
    EXPECT_EQ(text("super_bonus.credits") + ' ' + text("super_bonus.bonusWonTxt"), "900 315");
    EXPECT_EQ(enabled(), "line1 line9");
    EXPECT_EQ(sounds().back(), "4390 SuperBonusBackgroundTolvarek 0.3 loop");
    EXPECT_FALSE(plays("BonusBackgroundTolvarek"));
}

TEST_F(TolvarekBonusTest, TheSceneryOfBothScreensKeepsMoving)
{
    const auto expectLoop = [&](const QString& path, Duration cycle, Duration opened, const Log& expected) {
        // Runs on to the next whole cycle since the opening, so that the times below count from
        // its start. With a cycle of 1360 ms, 4800 ms after the opening, 720 ms are spent and 640
        // remain.
        advance(cycle - (clock.now() - opened) % cycle);
        mark();
        EXPECT_EQ(frameChanges(cycle, path), expected) << path.toStdString();
    };

    enterBonus();
    Duration opened = clock.now();
    expectLoop("game_bonus.ment", 2400ms, opened, {"800 1", "2400 2"});
    expectLoop("game_bonus.smoke", 1360ms, opened, {"400 2", "480 3", "520 4", "560 5", "600 6", "640 7", "720 1"});
    // At this bet there is no shovel, so one collapse ends the bonus and frees the game for the
    // next spin.
    bonusStep(0);
    untilIdle();

    enterSuperBonus(5);
    opened = clock.now();
    expectLoop("super_bonus.ment", 2400ms, opened, {"800 1", "2400 2"});
    expectLoop("super_bonus.vorona", 700ms, opened, {"350 1", "700 2"});
    expectLoop("super_bonus.smoke", 1800ms, opened, {"180 1", "1620 2", "1800 3"});
    expectLoop("super_bonus.volna", 1440ms, opened, {"80 1", "960 2", "1040 3", "1120 4", "1360 5", "1440 6"});
}

class TolvarekRaftTest : public SideTest {
protected:
    TolvarekRaftTest() { open("Tolvarek"); }

    std::string items() { return showing("super_bonus.line1.item") + '/' + showing("super_bonus.line9.item"); }
    Log finalCount(Duration end) { return textChanges(end, "super_bonus.bonusWonTxt", "super_bonus.credits"); }
};

TEST_F(TolvarekRaftTest, APrizeIsCountedAndAddsAPiece)
{
    enterSuperBonus(5);
    superBonusStep("line9", 50, 3);
    EXPECT_EQ(items(), "2/");
    EXPECT_THAT(textChanges(650ms, "super_bonus.prizeWonTxt", "super_bonus.bonusWonTxt"),
                ElementsAre("550 33/67", "600 16/84", "650 /100"));
    EXPECT_EQ(items(), "/");
    EXPECT_THAT(frameChanges(1349ms, "super_bonus.plot"), ElementsAre("1050 2"));
    EXPECT_EQ(whenEnabled("line1 line9"), 1350ms);
    EXPECT_EQ(items(), "3/3");
    EXPECT_THAT(sounds(), ElementsAre("0 SvistSuperBtn 0.7", "650 GlimpTransferWin 0.7", "1050 KamniHidden 0.7"));
}

TEST_F(TolvarekRaftTest, EightPrizesFinishTheRaftAndNoNinthPickIsOffered)
{
    enterSuperBonus(5);
    for (int piece = 1; piece <= 8; ++piece) {
        whenEnabled("line1 line9");
        EXPECT_EQ(frame("super_bonus.plot"), piece);
        // The pieces on offer run one ahead of the raft's frame, and `%1` is filled in at both
        // places: "2/2" for the first pick.
        EXPECT_EQ(items(), QString("%1/%1").arg(piece + 1).toStdString());
        superBonusStep(piece % 2 ? "line1" : "line9", 100);
    }
    // After a prize without a multiple the buttons would come back at this moment.
    advanceTo(1250ms);
    markWithItsSounds();
    EXPECT_EQ(frame("super_bonus.plot"), 9);
    // The total of 50 + 8 * 100 = 850 exceeds five bets and is counted in ten ticks of 85, of
    // which this is the first.
    EXPECT_THAT(finalCount(700ms), ElementsAre("700 765/985"));
    EXPECT_THAT(sounds(), ElementsAre("700 CompleteSuperBonus 0.7"));
    EXPECT_FALSE(plays("SuperBonusBackgroundTolvarek"));
    EXPECT_THAT(changes(5499ms, [&] { return enabled(); }), IsEmpty());
    EXPECT_EQ(whenClosed("super_bonus"), 5500ms);
    EXPECT_EQ(creditWhenIdle(), "1750");
}

TEST_F(TolvarekRaftTest, AnExplosionEndsItAndTheTotalIsCountedInFiveTicksOrAboveFiveBetsInTen)
{
    tap("line1");
    setBet(10);
    enterSuperBonus(5);
    superBonusStep("line1", 0);
    EXPECT_THAT(sounds(), ElementsAre("0 BoomSuperBonusTolvarek 0.7"));
    EXPECT_EQ(frame("super_bonus.line1.boom"), 2);
    EXPECT_TRUE(clip("super_bonus.line1.boom").playing());
    EXPECT_FALSE(clip("super_bonus.line9.boom").playing());
    EXPECT_THAT(changes(500ms, [&] { return items(); }), ElementsAre("500 /"));
    // With one line at 10, the total of 50 is exactly five bets, which still means five ticks, 200
    // ms apart.
    EXPECT_THAT(finalCount(2999ms), ElementsAre("700 40/910", "900 30/920", "1100 20/930", "1300 10/940", "1500 /950"));
    EXPECT_EQ(whenClosed("super_bonus"), 3000ms);
    EXPECT_FALSE(plays("SuperBonusBackgroundTolvarek"));
    EXPECT_EQ(creditWhenIdle(), "950");

    enterSuperBonus(5);
    superBonusStep("line1", 1);
    superBonusStep("line9", 0);
    // Skips eight of the ten ticks. The total of 51 is above five bets and goes in steps of 5, so
    // 6 are left for the last tick.
    advanceTo(2100ms);
    EXPECT_THAT(finalCount(2999ms), ElementsAre("2300 6/945", "2500 /951"));
    EXPECT_EQ(creditWhenIdle(), "951");
}

} // namespace
} // namespace slot::test
