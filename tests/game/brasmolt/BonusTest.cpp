/*
 * Plays the Brasmolt bonus against a scripted server and a clock moved by hand, checking frames,
 * texts, sounds, timing and requests. The round runs from opening barrels, through stakes on the
 * items found, to guessing the colour of cards, and enter, enterTiles and enterCards each bring
 * the game to one of these parts. The barrels' items arrive with the spin, so opening them asks
 * the server nothing, while a stake or a guess needs a reply queued before the tap. Times in
 * sounds() count from the last mark().
 */
#include "support/StopwatchTest.h"

namespace slot::test {
namespace {

constexpr int bonusSymbol = 8;
constexpr int credit = 985; // after a stake of 15
// These buttons stand for the barrels from the left, counted from 0: line5 opens barrel 2 and
// line10 barrel 3.
constexpr auto allBarrels = "line1 line3 line5 line10 line15";

class BrasmoltBonus : public StopwatchTest {
protected:
    void SetUp() override
    {
        serveTexts({{"accessDenied", "Стоп"}});
        open("Brasmolt");
    }

    void enter(const QJsonValue& prizes)
    {
        spinToBonus(credit, bonusSymbol, {{"bonus_prize", prizes}});
        untilOffered();
    }

    /// Finds these items in the barrels from the left, and then an empty one.
    void enterTiles(const QJsonArray& items)
    {
        enter(items);
        // Frame 7 of the message shows that the stakes are open, after an empty barrel or the
        // fifth one. A barrel past the end of the list is empty, so {3} takes two taps. The list
        // must start with an item, as an empty first barrel closes the bonus.
        for (int barrel = 0; frame("game_bonus.msg") != 7; ++barrel) {
            tap("game_bonus.rope" + QString::number(barrel));
            untilOffered();
        }
        mark();
    }

    /// With a total of 45, and the first card face down.
    void enterCards()
    {
        // Item 3 is worth 3 times the stake of 15, hence the 45. The button start then leaves it
        // unstaked and goes on to the cards.
        enterTiles({3});
        tap("start");
        untilOffered();
        mark();
    }

    // The target may be a barrel's rope or its line button. The answer is queued first, because
    // the tap sends the request.
    void stake(const QString& target, const QJsonValue& xBet)
    {
        server.reply("startBonusGame", {{"state", "play"}, {"xBet", xBet}});
        tap(target);
    }

    // The color is that of the card the server turns up, not the one guessed; the area tapped is
    // the guess. The guess is right when the two agree, and riskWin is then the new total.
    void guess(const QString& area, const QString& color, double riskWin)
    {
        server.reply("startBonusRisk", {{"cardColor", color}, {"riskWin", riskWin}});
        tap("game_bonus." + area);
    }

    // What the latest step has won, shown apart and cleared once it is added to total().
    std::string gain() { return text("game_bonus.prizeWonTxt"); }
    std::string total() { return text("game_bonus.bonusWonTxt"); }
};

// The barrels

TEST_F(BrasmoltBonus, TheDevilComesUpAndConjuresFiveBarrels)
{
    tap("bet");
    tap("line5");
    // Two for each of 5 lines makes a stake of 10, which leaves 990 of 1000.
    spinToBonus(990, bonusSymbol);
    EXPECT_EQ(frame("game_bonus.msg"), 6);
    Log tablo;
    for (const QString field : {"credit", "total_bet", "line_play", "bet_per_line_l", "bet_per_line_r"})
        tablo.push_back(text("game_bonus.tablo." + field));
    EXPECT_THAT(tablo, ElementsAre("990", "10", "5", "2", "2"));
    EXPECT_TRUE(plays("DevilAppear"));
    EXPECT_EQ(heard.back().playback.sound.className, "BonusBackgroundBrasmolt");
    EXPECT_EQ(heard.back().playback.volume, 0.2);

    mark();
    EXPECT_EQ(film("game_bonus.devil", 9, 100ms), (Numbers{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(frame("game_bonus.man"), 2);
    EXPECT_EQ(film("game_bonus.devil", 16, 100ms),
              (Numbers{11, 12, 13, 14, 9, 10, 9, 15, 15, 16, 17, 18, 19, 20, 21, 9}));
    // The two films took 25 steps of 100 ms. By 2500 ms the barrels of 2150, 2300 and 2450 are up,
    // and the fourth is due at 2600. The ropes wait for the last one.
    EXPECT_EQ(showing("game_bonus.barrel"), "012");
    EXPECT_THAT(showing("game_bonus.rope"), IsEmpty());

    // That makes 2850 ms in all, 100 ms after the fifth barrel's sound.
    EXPECT_EQ(untilOffered(), 350ms);
    EXPECT_EQ(enabled(), allBarrels);
    EXPECT_EQ(showing("game_bonus.rope"), "01234");
    EXPECT_THAT(sounds(), ElementsAre("1700 DevilMagic 0.7", "2150 BarrelAppear 0.7", "2300 BarrelAppear 0.7",
                                      "2450 BarrelAppear 0.7", "2600 BarrelAppear 0.7", "2750 BarrelAppear 0.7"));

    const auto winks = [this] { return frame("game_bonus.devil") == 10; };
    EXPECT_EQ(advanceUntil(winks), 4200ms - 2850ms);
    // Steps past the frame just found; otherwise the next wait would end at once.
    advance(100ms);
    EXPECT_EQ(advanceUntil(winks), 4200ms);
}

TEST_F(BrasmoltBonus, BarrelsHoldThePrizesInTheOrderOfOpening)
{
    // The list is in order of opening, not of place: the first barrel opened, number 3, gets item
    // 4, and the second, number 1, gets item 2.
    enter(QJsonArray{4, 2, 0, 0, 0});
    mark();
    tap("line10");
    // Comes while the other barrel is still opening and is ignored; rope 0 is there again further
    // down.
    tap("game_bonus.rope0");
    EXPECT_EQ(enabled(), "");
    EXPECT_EQ(frame("game_bonus.barrel3"), 3);
    EXPECT_EQ(advanceUntil([this] { return shows("game_bonus.tiles3.tile4"); }), 800ms);
    EXPECT_TRUE(shows("game_bonus.tiles3.win"));
    EXPECT_EQ(text("game_bonus.tiles3.win.num"), "60");
    EXPECT_EQ(gain(), "60");
    EXPECT_EQ(total(), "");

    // The gain joins the total 800 + 500 = 1300 ms after the tap, together with the sound TakeWin.
    EXPECT_EQ(untilOffered(), 500ms);
    EXPECT_THAT(sounds(), ElementsAre("0 BarrelExplode 0.7", "1300 TakeWin 0.7"));
    EXPECT_EQ(gain(), "");
    EXPECT_EQ(total(), "60");

    // This barrel is open already, so the tap neither opens anything nor uses up the next item.
    tap("game_bonus.rope3");
    EXPECT_EQ(enabled(), "line1 line3 line5 line15");
    EXPECT_EQ(showing("game_bonus.rope"), "0124");
    tap("game_bonus.rope1");
    untilOffered();
    EXPECT_TRUE(shows("game_bonus.tiles1.tile2"));
    EXPECT_EQ(total(), "90");
    EXPECT_THAT(server.takeMethods(), IsEmpty());
}

TEST_F(BrasmoltBonus, AnEmptyFirstBarrelShowsWhatWasMissedAndPaysNothing)
{
    // The barrel tapped, number 2, takes the leading 0. The rest go to the closed barrels from the
    // left: 5 to barrel 0, 0 to barrel 1, 3 to barrel 3 and 1 to barrel 4.
    enter(QJsonArray{0, 5, 0, 3, 1});
    mark();
    tap("line5");
    EXPECT_EQ(advanceUntil([this] { return shows("game_bonus.tiles0"); }), 800ms + 900ms + 1050ms);
    // The missed barrels burst 400 ms apart, from 1700 to 2900 ms, and each shows its item 1050 ms
    // after its burst, so the last one comes at 3950.
    EXPECT_EQ(advanceUntil([this] { return shows("game_bonus.tiles4"); }), 3 * 400ms);
    for (const QString missed : {"tiles0.tile5", "tiles1.tile0", "tiles3.tile3", "tiles4.tile1"})
        EXPECT_TRUE(shows("game_bonus." + missed + ".hidden")) << missed.toStdString();
    EXPECT_FALSE(shows("game_bonus.tiles0.win"));

    EXPECT_EQ(untilClosed("game_bonus"), 750ms);
    EXPECT_THAT(sounds(), ElementsAre("0 BarrelExplode 0.7", "800 BonusOver 0.7", "1700 BarrelExplode 0.7",
                                      "2100 BarrelExplode 0.7", "2500 BarrelExplode 0.7", "2900 BarrelExplode 0.7"));
    EXPECT_FALSE(plays("BonusBackgroundBrasmolt"));
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit));
}

TEST_F(BrasmoltBonus, TheStakesOpenAfterTheLastBarrelWithTheItemsFound)
{
    // The total is 15 times the sum of the items found before the first empty barrel. An item out
    // of range, such as 6 or -1, counts as empty, so {5, 6, ...} stops at the second pick with 75.
    // After an empty barrel the offer takes 1800 ms and 400 more for each barrel left closed: with
    // three left, 3000.
    const struct {
        QJsonArray prizes;
        int picks;
        Duration afterOpening;
        const char* offered;
        int total;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 5, 500ms, "line1 line3 line5 line10 line15 start", 225},
        {{1, 1, 1, 1, 0}, 5, 1800ms, "line1 line3 line5 line10 start", 60},
        {{2, 0, 5, 5, 5}, 2, 3000ms, "line1 start", 30},
        {{2, 3}, 3, 2600ms, "line1 line3 start", 75},
        {{5, 6, -1, 99, "x"}, 2, 3000ms, "line1 start", 75},
        {{5, -1}, 2, 3000ms, "line1 start", 75},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QJsonDocument(each.prizes).toJson(QJsonDocument::Compact).toStdString());
        enter(each.prizes);
        EXPECT_EQ(enabled(), allBarrels);
        EXPECT_THAT(showing("game_bonus.tiles"), IsEmpty());
        for (int barrel = 0; barrel < each.picks; ++barrel) {
            tap("game_bonus.rope" + QString::number(barrel));
            EXPECT_EQ(untilOffered(), 800ms + (barrel + 1 < each.picks ? 500ms : each.afterOpening));
        }
        EXPECT_EQ(frame("game_bonus.msg"), 7);
        EXPECT_EQ(enabled(), each.offered);
        EXPECT_EQ(total(), std::to_string(each.total));

        // The first start leaves the stakes for the cards, the second collects. Neither sends a
        // request.
        tap("start");
        untilOffered();
        tap("start");
        EXPECT_EQ(untilClosed("game_bonus"), 0ms);
        EXPECT_EQ(creditWhenIdle(), std::to_string(credit + each.total));
        EXPECT_THAT(server.takeMethods(), IsEmpty());
    }
}

// The stakes

TEST_F(BrasmoltBonus, EachItemWinsAndLosesInItsOwnWay)
{
    // The first five rows win and the last five lose. Within each five the items are staked one
    // after another in the same bonus, so the rows depend on their order.
    const struct {
        int item;
        int xBet;
        int frames;
        Duration period;
        const char* sound;
    } cases[] = {
        {1, 2, 15, 60ms, "360 KuvshinWin 0.7"}, {2, 2, 5, 60ms, "60 FishWin 0.7"},
        {3, 2, 8, 70ms, "210 BootsWin 0.7"},    {4, 2, 7, 60ms, "120 HatWin 0.7"},
        {5, 2, 14, 50ms, "300 WalletWin 0.7"},  {1, 0, 18, 60ms, "360 KuvshinLoss 0.7"},
        {2, 0, 5, 60ms, "60 FishLoss 0.7"},     {3, 0, 13, 60ms, "180 BootsLoss 0.7"},
        {4, 0, 7, 60ms, "120 HatLoss 0.7"},     {5, 0, 13, 60ms, "360 WalletLoss 0.7"},
    };
    for (const auto& [item, xBet, frames, period, sound] : cases) {
        SCOPED_TRACE(sound);
        // Opened from the left, so item n lies in barrel n - 1.
        if (item == 1)
            enterTiles({1, 2, 3, 4, 5});
        const QString content = "game_bonus.tiles" + QString::number(item - 1);
        const QString animation = content + ".tile" + QString::number(item) + (xBet > 0 ? ".win" : ".loss");

        mark();
        stake("game_bonus.rope" + QString::number(item - 1), xBet);
        EXPECT_EQ(server.lastOf("startBonusGame"), (QJsonObject{{"tile", item}}));
        EXPECT_TRUE(shows(animation));
        EXPECT_FALSE(shows(content + ".win"));
        EXPECT_EQ(advanceUntil([&] { return frame(animation) == frames; }), frames * period);
        EXPECT_EQ(advanceUntil([&] { return shows(content + ".xWin"); }), 300ms);
        EXPECT_THAT(sounds(), ElementsAre(sound));
        EXPECT_TRUE(shows(content + ".win"));
        EXPECT_EQ(text(content + ".win.num"), std::to_string(15 * item));
        EXPECT_EQ(text(content + ".xWin.num"), std::to_string(xBet));
        // The item's worth is already in the total, so only the difference counts: item 4 at a
        // multiple of 2 gains 60, and at 0 it gains -60.
        EXPECT_EQ(gain(), std::to_string(15 * item * (xBet - 1)));

        if (item < 5) {
            // Lets this gain be added to the total before the next item is staked.
            advance(500ms);
        } else if (xBet > 0) {
            EXPECT_EQ(advanceUntil([this] { return frame("game_bonus.msg") == 3; }), 1500ms);
            untilOffered();
            tap("start");
            // The five items were worth 225 and each was doubled.
            EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 450));
        }
    }
    EXPECT_EQ(untilClosed("game_bonus"), 1500ms) << "with nothing left, no card is dealt";
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit));
}

TEST_F(BrasmoltBonus, AStakeReplacesTheItemsWorthByItsMultiple)
{
    const struct {
        QJsonValue xBet;
        const char* gain;
        int total;
    } cases[] = {{1, "0", 60}, {"3", "90", 150}, {2.5, "67", 127}, {-2, "-45", 15}};
    // The items are worth 15 + 45 = 60, and the stake is on the 45. A multiple of 1 changes
    // nothing, and "3" is read as a number and adds 90. With 2.5 the gain is 67.5, shown as 67 and
    // leaving 127. A negative multiple counts as 0, so the item is lost and 15 remains.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.gain);
        enterTiles({1, 3});
        stake("line3", each.xBet);
        EXPECT_EQ(server.lastOf("startBonusGame"), (QJsonObject{{"tile", 3}}));
        untilOffered();
        EXPECT_EQ(enabled(), "line1 start");
        EXPECT_EQ(showing("game_bonus.rope"), "0");
        EXPECT_EQ(gain(), each.gain);
        // The gain is already shown but not yet added when the next choice is offered.
        EXPECT_EQ(total(), "60");

        tap("start");
        EXPECT_EQ(advanceUntil([this] { return gain().empty(); }), 500ms);
        EXPECT_EQ(total(), std::to_string(each.total));
        untilOffered();
        tap("start");
        EXPECT_EQ(creditWhenIdle(), std::to_string(credit + each.total));
    }
}

TEST_F(BrasmoltBonus, AGainIsAddedOnceThoughTheNextStakeIsAlreadyAnswered)
{
    enterTiles({1, 2});
    stake("line1", 5);
    untilOffered();
    stake("line3", 0);
    advance(500ms);
    // From 45, the first stake adds 15 x 4 = 60. The second stake's answer is in by now, but its
    // loss of 30 must wait its turn and not displace or repeat the first gain; then 105 becomes
    // 75.
    EXPECT_EQ(total(), "105");
    untilOffered();
    EXPECT_EQ(total(), "75");
}

TEST_F(BrasmoltBonus, TheServerMayEndTheBonusOnAStakeWhichIsThenLost)
{
    enterTiles({1, 3});
    // The state outweighs the multiple: item 3 is lost whatever xBet says, and the 15 of item 1 is
    // paid as the bonus closes.
    server.reply("startBonusGame", {{"state", "over"}, {"xBet", 5}});
    tap("line3");
    EXPECT_EQ(untilClosed("game_bonus"), 2000ms);
    EXPECT_THAT(sounds(), ElementsAre("2000 TakeWin 0.9 from 20 x8"));
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 15));
}

// The cards

TEST_F(BrasmoltBonus, TheDevilDealsWhileTheGirlComesIn)
{
    enterTiles({3});
    tap("start");
    EXPECT_EQ(frame("game_bonus.msg"), 3);
    for (const QString stem : {"rope", "barrel", "tiles"})
        EXPECT_THAT(showing("game_bonus." + stem), IsEmpty());

    EXPECT_EQ(film("game_bonus.devil", 5, 100ms), (Numbers{22, 23, 22, 24, 25}));
    EXPECT_EQ(untilOffered(), 100ms);
    EXPECT_EQ(enabled(), "start");
    EXPECT_EQ(clip("game_bonus.cards1").position(), QPointF(65, 230));
    // An assertion that stops the test, because the next lines index the sounds heard. The "from
    // 10" is the offset checked there.
    ASSERT_THAT(sounds(), ElementsAre("200 CardLossTolvarek 0.5 from 10", "450 GirlShow 0.7"));
    EXPECT_EQ(heard[0].playback.offset, 10ms);
    EXPECT_EQ(heard[0].playback.volume, 0.5);

    advance(50ms);
    EXPECT_EQ(film("game_bonus.gerl", 6, 100ms), (Numbers{7, 8, 9, 10, 9, 9}));
    // For 8 seconds more the devil keeps to two frames while he waits for a guess.
    EXPECT_THAT(film("game_bonus.devil", 80, 100ms), testing::Each(testing::AnyOf(22, 23)));
}

TEST_F(BrasmoltBonus, RightGuessesDoubleTheTotalUntilItIsCollected)
{
    enterCards();
    guess("cards1.black", "black", 90);
    EXPECT_EQ(server.lastOf("startBonusRisk"), (QJsonObject{{"cardColor", "black"}}));
    EXPECT_EQ(frame("game_bonus.cards1.card"), clip("game_bonus.cards1.card").design().labels.value("black"));
    EXPECT_TRUE(shows("game_bonus.cards1.devil.win"));
    EXPECT_EQ(gain(), "45");
    EXPECT_EQ(total(), "45");
    EXPECT_EQ(untilOffered(), 1900ms);
    EXPECT_THAT(sounds(), ElementsAre("0 CardDevilWin 0.7", "1000 TakeWin 0.7", "1000 GirlWin 0.7",
                                      "1500 CardLossTolvarek 0.5 from 10"));
    // The total stayed at 45 until the win was taken at 1000 ms.
    EXPECT_EQ(total(), "90");

    guess("cards2.red", "red", 181);
    EXPECT_EQ(server.lastOf("startBonusRisk"), (QJsonObject{{"cardColor", "red"}}));
    // Half of riskWin, not its difference from the old total: 181 / 2 is 90.5, while 181 - 90
    // would be 91.
    EXPECT_EQ(gain(), "90.5");
    advance(1s);
    EXPECT_EQ(film("game_bonus.gerl", 3, 300ms), (Numbers{13, 14, 9}));
    EXPECT_EQ(clip("game_bonus.cards3").position(), QPointF(155, 230));

    // Forgets the requests of the guesses, so the last check covers the collecting alone.
    server.takeMethods();
    // The first card is already turned, so tapping it again sends nothing.
    tap("game_bonus.cards1.red");
    tap("start");
    EXPECT_EQ(untilClosed("game_bonus"), 0ms);
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 181));
    EXPECT_THAT(server.takeMethods(), IsEmpty());
}

TEST_F(BrasmoltBonus, AWrongGuessLosesEverything)
{
    enterCards();
    // The delay opens a gap between guess and answer, in which the other colour and start are both
    // tapped. Neither may send a request or collect the total.
    server.delay("startBonusRisk", 400ms);
    guess("cards1.red", "black", 90);
    tap("game_bonus.cards1.black");
    tap("start");
    advance(400ms);
    EXPECT_THAT(server.takeMethods(), ElementsAre("startBonusRisk"));
    EXPECT_TRUE(shows("game_bonus.cards1.devil.loss"));
    // The colours differ, so the 90 in the answer is not paid.
    EXPECT_EQ(gain(), "0");
    EXPECT_EQ(total(), "0");

    advance(1s);
    EXPECT_EQ(film("game_bonus.gerl", 3, 300ms), (Numbers{11, 12, 9}));
    EXPECT_EQ(untilClosed("game_bonus"), 100ms);
    EXPECT_THAT(sounds(), ElementsAre("400 CardDevilLoss 0.7"));
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit));
}

// The server

TEST_F(BrasmoltBonus, ALostStakeOrGuessIsAskedForAndNeverSentTwice)
{
    enterTiles({3});
    server.lose("startBonusGame");
    // The first question after the lost stake fails as well, so it is asked again. That accounts
    // for the two reStartGame in a row below; the stake itself is not repeated, as it might then
    // count twice.
    server.lose("reStartGame", 500);
    stake("line1", 2);
    // The one item has been staked, so the cards follow without a tap on start.
    untilOffered();
    server.lose("startBonusRisk");
    guess("cards1.red", "red", 180);
    untilOffered();
    EXPECT_THAT(server.takeMethods(),
                ElementsAre("startBonusGame", "reStartGame", "reStartGame", "startBonusRisk", "reStartGame"));
    EXPECT_EQ(server.lastOf("reStartGame"), QJsonObject());
    tap("start");
    // The 180 stood in the answer to the guess that was lost, so the game has recovered its
    // outcome by asking.
    EXPECT_EQ(creditWhenIdle(), std::to_string(credit + 180));
}

TEST_F(BrasmoltBonus, ARefusedStakeStopsTheBonusUnderAnAlert)
{
    enterTiles({3});
    // A refusal carries a multiple too, which must be ignored, while the jackpot beside it is
    // still taken over and shown rounded, 77.5 as 78.
    server.reply("startBonusGame", {{"status", "error"}, {"message", "Нельзя"}, {"jackpot", 77.5}, {"xBet", 2}});
    tap("line1");
    // Long enough for any animation or sound of the stake to show itself, if one had been started.
    advance(10s);
    EXPECT_THAT(dialogs.texts(), ElementsAre("Стоп|Нельзя|ОЗНАКОМЛЕН"));
    EXPECT_EQ(jackpot(), "78");
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(sounds(), IsEmpty());

    answer("ОЗНАКОМЛЕН");
    advance(10s);
    // Acknowledging the alert closes the whole game, not just the bonus.
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(plays("BonusBackgroundBrasmolt"));
}

} // namespace
} // namespace slot::test
