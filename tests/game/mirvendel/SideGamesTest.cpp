#include "game/side/StoryTest.h"

#include <set>

namespace slot::test {
namespace {

class MirvendelRiskTest : public WalkTest {
protected:
    MirvendelRiskTest()
    {
        open("Mirvendel");
        risk();
    }

    void risk()
    {
        spinToWin(985, 45.9);
        mark();
        tap("bet");
    }

    void guess(const QString& target, const QJsonValue& riskWin)
    {
        whenEnabled("bet double start");
        server.reply("riskGame", {{"riskWin", riskWin}});
        heard.clear();
        mark();
        tap(target);
    }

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
        const auto& [target, color] = ways[attempt % 4];
        const std::string before = strip();
        const int win = 45 << attempt;
        EXPECT_EQ(text("game_double.attempt"), std::to_string(attempt));

        guess(target, win);
        EXPECT_EQ(server.lastOf("riskGame"), QJsonObject({{"bet", 1}, {"lines", 15}, {"cardColor", color.c_str()}}));
        EXPECT_EQ(result(std::min(attempt, 8)), color + " win");
        EXPECT_EQ(strip(), color.front() + before.substr(0, 4));
        EXPECT_EQ(text("game_double.riskPrize"), std::to_string(win));
        EXPECT_EQ(score("winall"), std::to_string(win));
        EXPECT_THAT(sounds(), ElementsAre("0 GlimpRiskWin 0.5"));

        tap("game_double.red");
        EXPECT_EQ(whenEnabled("bet double start"), 1300);
        EXPECT_EQ(std::ssize(server.callsOf("riskGame")), attempt);
    }
    tap("start");
    EXPECT_EQ(creditWhenIdle(), "47065");
}

TEST_F(MirvendelRiskTest, AWrongGuessShowsTheOtherColourAndEndsWithNothing)
{
    std::set<std::string> openingStrips;
    for (const QJsonValue& riskWin : {QJsonValue(0), QJsonValue(-5), QJsonValue("plenty")}) {
        const bool onRed = openingStrips.size() != 1;
        openingStrips.insert(strip());
        guess(onRed ? "bet" : "double", riskWin);
        EXPECT_EQ(result(1), onRed ? "black loss" : "red loss");
        EXPECT_EQ(strip().front(), onRed ? 'b' : 'r');
        EXPECT_EQ(text("game_double.riskPrize") + ' ' + score("winall"), "0 0");
        EXPECT_THAT(sounds(), ElementsAre("0 GlimpRiskLoss 0.5"));
        EXPECT_EQ(whenClosed("game_double"), 1200);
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
    for (const char* target : {"start", "game_double.red", "double"})
        tap(target);
    EXPECT_EQ(whenClosed("game_double"), 500);
    EXPECT_FALSE(plays("GlimpRiskGameBg"));
    EXPECT_THAT(server.callsOf("riskGame"), IsEmpty());
    EXPECT_EQ(creditWhenIdle(), "1030");
}

class MirvendelBonusTest : public WalkTest {
protected:
    MirvendelBonusTest() { open("Mirvendel"); }

    QPointF place(const QString& name) { return clip("game_bonus." + name).position(); }
    QString glimpAt() { return QString("%1,%2").arg(place("glimp").x()).arg(place("glimp").y()); }
    bool crowned() { return shows("game_bonus.glimp.korona"); }
};

TEST_F(MirvendelBonusTest, GlimpAppearsAndThenHopsBackAndForth)
{
    enterBonus();
    EXPECT_THAT(sounds(), ElementsAre("0 GlimpBonusBg 0.3 loop"));
    EXPECT_EQ(text("game_bonus.credits") + ' ' + text("game_bonus.betPerLine"), "900 15");
    EXPECT_EQ(frameChanges(1049, "game_bonus.glimpShow"), "390:2 520:3");
    EXPECT_TRUE(shows("game_bonus.glimpShow.korona"));
    EXPECT_EQ(whenEnabled("start"), 1050);
    EXPECT_FALSE(shows("game_bonus.glimpShow"));
    EXPECT_TRUE(crowned());

    mark();
    EXPECT_EQ(frameChanges(640, "game_bonus.glimp"), "30:2 60:3 90:4 120:5 150:6 180:7 210:8 240:9");
    EXPECT_EQ(changes(5200, [&] { return QString::number(place("glimp").x()); }),
              "670:463 1310:560 1950:463 2590:366 3230:269 3870:172 4510:269 5150:366");
}

TEST_F(MirvendelBonusTest, APressIsServedWhenTheHopOrThePauseEndsAndThePrizeFliesInThere)
{
    enterBonus();
    at(1050 + 100);
    EXPECT_EQ(bonusStep(45, 3), 140);
    EXPECT_EQ(changes(500, [&] { return glimpAt() + '/' + shown("game_bonus.row"); }),
              "100:463,409/2345 300:463,409/345");
    EXPECT_THAT(sounds(), ElementsAre("300 GlimpBonusWin 0.3"));
    at(1200);
    EXPECT_EQ(place("xBetLabel2"), QPointF(463, 419));
    EXPECT_EQ(place("xBetPrize2"), QPointF(463, 419));
    EXPECT_EQ(text("game_bonus.xBetPrize2.xBetPrize"), "3");
    at(1900);
    EXPECT_EQ(place("xBetLabel2").y(), 500);
    EXPECT_EQ(place("prize2").y(), 500);
    EXPECT_EQ(whenEnabled("start"), 2600);
    EXPECT_EQ(place("prize2"), QPointF(463, 419));
    EXPECT_EQ(text("game_bonus.prize2.xBetWin"), "45");

    // Five hops on, he rests on the leftmost lily.
    at(3000 + 4 * 640 + 250);
    EXPECT_EQ(bonusStep(30, 2), 390);
    at(100);
    EXPECT_EQ(glimpAt(), "172,309");
    at(2600);
    EXPECT_EQ(place("prize3"), QPointF(210, 319));
    EXPECT_EQ(bonusStep(30, 2), 400);
}

TEST_F(MirvendelBonusTest, BelowABetOf15TheFirstFallEndsItWithTheTotalThatTheServerNames)
{
    tap("line1");
    setBet(10);
    enterBonus();
    bonusStep(0, 0, 7);
    EXPECT_FALSE(crowned());
    EXPECT_EQ(changes(300, [&] { return QString(plays("GlimpBonusBg") ? "music" : "none"); }), "300:none");
    EXPECT_EQ(frameChanges(2400, "game_bonus.glimp"), "400:27 600:28 700:29 800:30 900:31 1000:32 1200:33 1400:34 "
                                                      "1600:35 1800:36 1900:37 2000:38 2100:39 2400:40");
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    at(2999);
    EXPECT_THAT(sounds(), ElementsAre("300 GlimpBonusLoss 0.3"));
    EXPECT_EQ(text("game_bonus.prizeWonTxt"), "");
    EXPECT_EQ(whenClosed("game_bonus"), 3000);
    EXPECT_EQ(creditWhenIdle(), "907");
}

TEST_F(MirvendelBonusTest, TheCrownSavesOneFall)
{
    enterBonus();
    bonusStep(0);
    at(600);
    EXPECT_TRUE(crowned());
    EXPECT_EQ(frameChanges(2400, "game_bonus.glimp"), "700:41 800:42 900:43 1100:44 1300:45 1500:44 1700:45 1900:43 "
                                                      "2000:42 2100:46 2200:47 2300:48 2400:49");
    EXPECT_EQ(whenEnabled("start"), 3100);
    at(3130);
    EXPECT_EQ(glimpAt(), "463,309");
    EXPECT_FALSE(crowned());
    EXPECT_TRUE(plays("GlimpBonusBg"));

    bonusStep(45, 3, 45);
    bonusStep(0, 0, 45);
    EXPECT_EQ(whenClosed("game_bonus"), 2400 + 400 + 3 * 60 + 400 + 200);
    EXPECT_EQ(creditWhenIdle(), "945");
}

TEST_F(MirvendelBonusTest, OnTheTopRowThePrizesAreCountedInTurnAndTheExactTotalIsHandedOn)
{
    enterBonus();
    bonusStep(50, 3, 50);
    bonusStep(20, 0, 70);
    bonusStep(30, 2, 100);
    bonusStep(15, 1, 115);
    at(2600);
    mark();
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    EXPECT_EQ(textChanges(280, "game_bonus.prize2.xBetWin", "game_bonus.prizeWonTxt"),
              "100:50/0 160:33/17 220:16/34 280:0/51");
    EXPECT_EQ(place("prize2").y(), 500);
    EXPECT_FALSE(plays("GlimpTakeWin"));
    EXPECT_EQ(changes(2060, [&] { return clip("game_bonus.prizeWonTxt").text(); }), "680:71 1140:86 1200:101 1660:116");
    EXPECT_EQ(frameChanges(2459, "game_bonus.glimp"), "2160:50 2260:51 2360:52");
    EXPECT_EQ(place("glimp").y(), 9);

    EXPECT_EQ(whenClosed("game_bonus"), 2460);
    EXPECT_THAT(sounds(),
                ElementsAre("100 GlimpTakeWin 0.6 loop", "1080 GlimpTakeWin 0.6 loop", "1600 GlimpTakeWin 0.6 loop",
                            "2060 Glimp 0.4", "2460 GlimpSuperBonusBg 0.3 loop"));
    EXPECT_EQ(text("super_bonus.credits") + ' ' + text("super_bonus.betPerLine") + ' ' +
                  text("super_bonus.bonusWonTxt"),
              "900 15 115");
}

TEST_F(MirvendelBonusTest, AFallSavedOnTheTopRowStillLeadsToTheLanternWithoutTheCrown)
{
    enterBonus();
    for (int row = 2; row <= 4; ++row)
        bonusStep(15, 1, 15 * (row - 1));
    bonusStep(0, 0, 45);
    EXPECT_EQ(when([&] { return frame("game_bonus.glimp") == 50; }), 2400 + 400 + 3 * 460 + 100);
    EXPECT_FALSE(crowned());
    whenClosed("game_bonus");
    EXPECT_EQ(text("super_bonus.bonusWonTxt"), "45");
}

class MirvendelLanternTest : public WalkTest {
protected:
    MirvendelLanternTest()
    {
        open("Mirvendel");
        enterSuperBonus(4);
    }

    void go(double win, int xBet = 1)
    {
        server.reply("startSuperBonusGame", {{"win", win}, {"xBet", xBet}});
        ask("start");
    }

    QString scene()
    {
        QStringList parts;
        for (const QString name : {"fanar", "left.win", "left.loss", "right.win", "right.loss", "infoFind", "infoWin",
                                   "infoOver", "super_xBet"})
            if (shows("super_bonus." + name))
                parts.append(name);
        return parts.join('+');
    }
};

TEST_F(MirvendelLanternTest, TheLanternSwingsAndStartWorksOnlyWhileItRests)
{
    const auto look = [&] { return QString::number(frame("super_bonus.fanar")) + enabled().c_str(); };
    EXPECT_EQ(changes(5500, look), "1600:2 1800:3start 3300:3 3700:2 3900:1start 5400:1");

    // However slow the server is, the lantern stays where the press found it.
    server.delay("startSuperBonusGame", 4s);
    go(20);
    EXPECT_EQ(changes(4000, [&] { return look() + scene(); }), "4000:3left.win");
}

TEST_F(MirvendelLanternTest, EyesBlinkInEitherStumpButNeverInBoth)
{
    EXPECT_EQ(changes(699, [&] { return shown("super_bonus.glaz"); }), "");
    std::set<QString> seen;
    for (; elapsed() < 60'000; advance(100ms))
        seen.insert(shown("super_bonus.glaz"));
    EXPECT_THAT(seen, ElementsAre("", "1", "2"));
}

TEST_F(MirvendelLanternTest, GlimpFindsAPrizeWhereTheLanternPointsAndThenTheCrocodile)
{
    go(30, 2);
    EXPECT_EQ(scene(), "left.win");
    EXPECT_EQ(changes(120, [&] { return scene() + '/' + clip("super_bonus.prizeWonTxt").text(); }),
              "120:left.win+infoWin+super_xBet/30");
    EXPECT_EQ(text("super_bonus.super_xBet.xBetPrizeTxt") + ' ' + text("super_bonus.super_xBet.xBetWin"), "2 30");
    EXPECT_EQ(frameChanges(1799, "super_bonus.left.win"), "180:3 540:4 660:5");
    EXPECT_EQ(changes(1800, [&] { return scene(); }), "1800:fanar+infoFind");
    EXPECT_EQ(whenEnabled("start"), 2400);
    EXPECT_THAT(sounds(), ElementsAre("60 Glimp 0.5"));

    go(0);
    EXPECT_EQ(scene(), "right.loss");
    EXPECT_THAT(context.mixer.playing(), ElementsAre("GlimpSuperBonusLoss", "GlimpSuperBonusLoss"));
    EXPECT_EQ(changes(300, [&] { return scene(); }), "300:right.loss+infoOver");
    EXPECT_EQ(frameChanges(2400, "super_bonus.right.loss"), "450:3 600:4 750:5 900:6 1050:7");

    // Thirty in 25 rounded steps leaves 5 on the screen, but nothing of it is lost.
    at(4300);
    EXPECT_EQ(textChanges(4599, "super_bonus.prizeWonTxt", "super_bonus.bonusWonTxt"), "4320:6/64 4400:5/65");
    EXPECT_FALSE(plays("GlimpTakeWin"));
    EXPECT_THAT(sounds(),
                ElementsAre("0 GlimpSuperBonusLoss 0.7", "0 GlimpSuperBonusLoss 0.5", "2400 GlimpTakeWin 0.6 loop"));
    EXPECT_EQ(whenClosed("super_bonus"), 4600);
    EXPECT_EQ(creditWhenIdle(), "970");
}

TEST_F(MirvendelLanternTest, WithNoPrizeItEndsWithTheCrocodile)
{
    go(0);
    EXPECT_EQ(whenClosed("super_bonus"), 2400);
    EXPECT_EQ(creditWhenIdle(), "940");
}

TEST_F(MirvendelLanternTest, TheSixthPressBringsTheCrocodileWithoutAsking)
{
    for (int prize = 1; prize <= 5; ++prize)
        go(100);
    whenEnabled("start");
    tap("start");
    EXPECT_EQ(scene(), "right.loss");
    EXPECT_EQ(text("super_bonus.prizeWonTxt"), "500");
    EXPECT_EQ(creditWhenIdle(), "1440");
    EXPECT_EQ(server.callsOf("startSuperBonusGame").size(), 5U);
}

} // namespace
} // namespace slot::test
