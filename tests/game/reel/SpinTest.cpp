/*
 * Follows a spin from the stake through the stopping reels and the won lines to the take, the risk
 * game or the bonus. Each test prepares the server's answer with nextSpin or a helper that spins
 * as well, starts the round with a button and steps the clock to the moment of interest. The Spin
 * fixture turns the stage into short texts, such as the symbols in the window or the reels that
 * are blurred, so that a whole course of events can be compared as one log of times and values.
 * Its tests run for every entry of allGames, and the ones at the end deal with a single game.
 */
#include "game/reel/ReelTest.h"

#include <set>

namespace slot::test {
namespace {

// Numbers are doubles so that a test can also send fractions and values beyond 32 bits. The order
// is kept, since the game shows the lines in the order sent.
QJsonArray winLines(std::initializer_list<std::pair<double, double>> wins)
{
    QJsonArray entries;
    for (const auto& [line, win] : wins)
        entries += QJsonObject{{"line", line}, {"win", win}};
    return entries;
}

class Spin : public EveryGame {
protected:
    Clip& column(int reel) { return clip("game_reel").at("reel_", reel)["images"]; }

    /// The tiles that fill a cell of that reel's window exactly.
    std::vector<Clip*> tilesIn(int reel, int row)
    {
        std::vector<Clip*> tiles = column(reel).children();
        // The tile's place in the window is its own offset plus that of the strip: a strip at two
        // tile heights and a tile at minus one meet in row 1. The comparison is exact, so a tile
        // caught between two cells counts for neither.
        std::erase_if(tiles, [&](const Clip* tile) {
            return column(reel).position().y() + tile->position().y() != row * facts.tile.height();
        });
        return tiles;
    }

    /// The symbols on show, reel by reel from the top down; "-" is a blank.
    std::string window()
    {
        QStringList reels;
        for (int reel = 0; reel < 5; ++reel) {
            QString symbols;
            for (int row = 0; row < 3; ++row) {
                const std::vector<Clip*> tiles = tilesIn(reel, row);
                // Two tiles on one cell give "?", so an overlap cannot pass for a proper symbol. A
                // single tile gives its name without "img": "img6" becomes "6".
                symbols += tiles.empty() ? "-" : tiles.size() > 1 ? "?" : tiles[0]->name().mid(qstrlen("img"));
            }
            reels += symbols;
        }
        return reels.join(' ').toStdString();
    }

    std::string blurred()
    {
        std::string reels;
        for (int reel = 0; reel < 5; ++reel) {
            const Clip& blur = clip("game_reel").at("animReel_", reel);
            // Checked at each look, so a hidden blur that goes on playing fails in any test that
            // calls this.
            EXPECT_EQ(blur["mc"].playing(), blur.visible());
            reels += blur.visible() ? '#' : '.';
        }
        return reels;
    }

    std::string creditAndWin() { return score("credit") + '+' + score("winall"); }
    // The sound's name has a placeholder, which the line number replaces.
    std::string winLineSound(int line) const { return QString::fromStdString(facts.winLine).arg(line).toStdString(); }
};

INSTANTIATE_TEST_SUITE_P(, Spin, testing::ValuesIn(allGames), EveryGame::nameOf);

TEST_P(Spin, TakesTheStakeAndStopsTheReelsOneByOneOnTheServersSymbols)
{
    open();
    // Two taps make the bet 3, and on 5 lines that costs 15 of 1000.
    tapTimes("bet", 2);
    tap("line5");
    // The symbols come reel by reel from the top down, and one of them is a text, which must count
    // like a number. The balance of 970 differs from the 985 the game works out itself, which
    // shows when the server's number takes over.
    nextSpin(970, {{"matrix", QJsonArray{6, 0, 1, 2, "3", 4, 5, 4, 3, 1, 6, 2, 0, 5, 6}}, {"jackpot", 5000.49}});
    server.delay("startGame", 1s);
    mark();
    tap("reelClick");

    EXPECT_EQ(server.lastOf("startGame"), (QJsonObject{{"bet", 3}, {"lines", 5}}));
    EXPECT_EQ(score("credit"), "985");
    EXPECT_EQ(enabled(), "");
    EXPECT_EQ(frame("msg"), 2);
    EXPECT_THAT(drawn(), IsEmpty());
    EXPECT_EQ(marked(), upTo(facts.is("Quenvisk") ? 0 : 5));
    // Both start controls are tapped again during the spin. The single startGame at the end proves
    // that they sent nothing.
    tap("start");
    tap("reelClick");

    const auto stop = [this](int reel) { return 1400ms + reel * facts.stopDelay; };
    // Looks until one millisecond before the round ends, half a second after the fifth stop. Up to
    // then the credit is the game's own 985, and the server's 970 appears with the last
    // millisecond.
    EXPECT_THAT(changes(stop(4) + 499ms, [this] { return blurred(); }),
                ElementsAre("800 #####", at(stop(0), ".####"), at(stop(1), "..###"), at(stop(2), "...##"),
                            at(stop(3), "....#"), at(stop(4), ".....")));
    EXPECT_THAT(sounds(),
                ElementsAre(at(0ms, facts.startReel), at(stop(0), facts.stopReel), at(stop(1), facts.stopReel),
                            at(stop(2), facts.stopReel), at(stop(3), facts.stopReel), at(stop(4), facts.stopReel)));
    EXPECT_EQ(score("credit"), "985");

    EXPECT_EQ(untilIdle(), 1ms);
    EXPECT_EQ(window(), "601 234 543 162 056");
    EXPECT_EQ(score("credit"), "970");
    EXPECT_EQ(jackpot(), "5000");
    EXPECT_EQ(marked(), upTo(5));
    EXPECT_EQ(enabled(), facts.wholeRow());
    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame"));
}

TEST_P(Spin, AReelWindsUpFromThePictureItShowedAndOvershootsItsStop)
{
    open();
    const std::string opening = window();
    const std::string highest = std::to_string(facts.symbols - 1);
    const std::string lower = "[0-" + std::to_string(facts.symbols - 2) + "]";
    // Each reel opens with its highest symbol in the middle and lower ones above and below. Nine
    // symbols would give the pattern [0-7]8[0-7] five times.
    EXPECT_THAT(opening, testing::MatchesRegex("(" + lower + highest + lower + " ?){5}"));

    const double height = facts.tile.height();
    const auto extremes = [this](Duration span) {
        std::vector<double> offsets;
        mark();
        // The callback is used for its side effect: it notes the offset at each look and returns
        // the same text, so no change of text is logged. For a whole range minmax returns copies,
        // so the result outlives the local vector.
        changes(span, [&] {
            offsets.push_back(column(0).position().y());
            return "";
        });
        return std::ranges::minmax(offsets);
    };
    nextSpin(990);
    server.delay("startGame", 1s);
    tap("start");
    // The strip is set up for the spin at once, but the player must still see the picture from
    // before.
    EXPECT_EQ(window(), opening);
    const auto start = extremes(1399ms);
    // The strip first backs up from 3 tile heights by a 27th of its travel and then runs forward.
    // A travel of 27 would take it back to 2 heights and on to 30.
    EXPECT_NEAR(start.min, (3 - facts.startTravel / 27.0) * height, 0.1);
    EXPECT_EQ(start.max, (3 + facts.startTravel) * height);

    advance(1ms);
    const auto stop = extremes(500ms);
    EXPECT_EQ(stop.min, 2 * height);
    // The overshoot is 0.0176 of the way covered. With nine symbols the strip covers 5 tile
    // heights and passes the seventh by 0.088.
    EXPECT_NEAR(stop.max, (facts.symbols - 2 + 0.0176 * (facts.symbols - 4)) * height, 0.1);

    untilIdle();
    nextSpin(980);
    mark();
    tap("start");
    EXPECT_EQ(window(), "012 345 012 345 012");
    // So quick an answer stops the first two reels before they have reached full speed.
    EXPECT_EQ(changes(800ms, [this] { return blurred(); }), Log{"800 ..###"});
}

TEST_P(Spin, ShowsARepeatedSymbolAsSentAndAnUnknownOneAsABlank)
{
    open();
    // The third reel gets a number one past the last symbol, a negative one and a text that is no
    // number. The huge value on the fourth must not wrap round to a valid symbol. Each leaves its
    // own cell blank and does not disturb its neighbours.
    nextSpin(990, {{"matrix", QJsonArray{3, 3, 3, 1, 2, 1, facts.symbols, -1, "x", 1e15, 4, 4, 0, 0, 99}}});
    tap("start");
    EXPECT_EQ(untilIdle(), facts.untilFifthStop());
    EXPECT_EQ(window(), "333 121 --- -44 00-");

    nextSpin(980);
    tap("start");
    // The blanks belong to the picture that the next spin starts from and must not be filled until
    // new symbols arrive.
    EXPECT_EQ(window(), "333 121 --- -44 00-");
    untilIdle();
    EXPECT_EQ(window(), "012 345 012 345 012");
}

TEST_P(Spin, NeedsTheWholeStake)
{
    open(5);
    tap("line3");
    // A bet of 2 on 3 lines costs 6 with only 5 in credit, so the start is refused without a sound
    // or a request.
    tap("bet");
    mark();
    tap("start");
    EXPECT_TRUE(idle());
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_THAT(server.takeMethods(), IsEmpty());

    // Now the bet is 5 on a single line. A stake equal to the whole credit is allowed and leaves
    // 0.
    tapTimes("bet", 3);
    tap("line1");
    nextSpin(0);
    tap("start");
    EXPECT_EQ(score("credit"), "0");
    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame"));
}

TEST_P(Spin, ALostSpinIsAskedForAndNeverStakedAgainWhateverIsSentMeanwhile)
{
    open(1000, jackpotOf(7));
    advance(4s);
    nextSpin(990, {{"matrix", QJsonArray{5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5, 4, 3}}});
    // The failed answer carries a balance of 1, which must not reach the credit.
    server.tamper("startGame", [](auto& call) {
        call.status = 500;
        call.delay = 1s;
        call.reply["balance"] = 1;
    });
    // Two of the follow-up requests fail as well, so it takes a third to get the result. These
    // requests have no bet or lines in them, and startGame is not sent a second time.
    server.lose("reStartGame", 0);
    server.lose("reStartGame", 404);
    server.delay("giveJackPot", 1s);
    tap("start");
    // The jackpot is accepted while the spin is still unresolved. Its request appears last in the
    // list, after the spin has been recovered.
    tap("jackpotPage.btnOk");
    untilIdle();

    EXPECT_THAT(server.takeMethods(),
                ElementsAre("startGame", "reStartGame", "reStartGame", "reStartGame", "giveJackPot"));
    EXPECT_EQ(server.lastOf("reStartGame"), QJsonObject());
    EXPECT_EQ(window(), "543 210 543 210 543");
    EXPECT_EQ(score("credit"), "990");
}

TEST_P(Spin, ShowsTheWonLinesOneByOneAndThenOffersToTakeOrRisk)
{
    open();
    // The win comes as a text and one line's win has a fraction, which is dropped: the lines add
    // up to 10 + 25 + 5 = 40. The win of 60 differs on purpose, to tell which of the two is
    // booked.
    spinToFifthStop(990, {{"winall", "60"}, {"winLines", winLines({{3, 10}, {facts.lines, 25.9}, {1, 5}})}});
    const auto look = [this] {
        const std::string message =
            std::to_string(frame("msg")) + " win " + score("winall") + " lines " + std::to_string(drawn().size());
        return frame("msg") == 5 ? message + ", " + text("msg.info.prizeline") + ": " + text("msg.info.allwin")
                                 : message;
    };
    // A line appears every 600 ms and its win joins the sum on show. The offer to take or risk
    // follows 700 ms after the last line.
    EXPECT_THAT(changes(10s, look), ElementsAre("600 5 win 10 lines 1, 3: 10",
                                                "1200 5 win 35 lines 2, " + std::to_string(facts.lines) + ": 35",
                                                "1800 5 win 40 lines 3, 1: 40", "2500 3 win 40 lines 3"));
    EXPECT_THAT(sounds(), ElementsAre(at(600ms, winLineSound(3)), at(1200ms, winLineSound(facts.lines)),
                                      at(1800ms, winLineSound(1))));
    EXPECT_THAT(drawn(), ElementsAre(1, 3, facts.lines));
    EXPECT_THAT(marked(), testing::IsSupersetOf(drawn()));
    EXPECT_EQ(frame("game_reel.line3"), 1);
    EXPECT_EQ(enabled(), facts.riskButton + " start");
    EXPECT_EQ(score("credit"), "990");
    if (facts.is("Quenvisk")) {
        EXPECT_EQ(text("msg.info.upwin"), "40");
    }

    // A click on the reels takes the win just as the start button does. While it is counted in no
    // button is enabled.
    tap("reelClick");
    EXPECT_EQ(enabled(), "");
    untilIdle();
    EXPECT_EQ(score("credit"), "1050") << "the spin's win is booked, not the sum of its lines";
    EXPECT_EQ(score("winall"), "");
    EXPECT_THAT(drawn(), IsEmpty());
    EXPECT_EQ(marked(), upTo(facts.lines));
    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame"));

    tap("bet");
    EXPECT_EQ(score("bet_per_line_r"), "2");
    tap("double");
    EXPECT_EQ(score("bet_per_line_r"), "100");
}

TEST_P(Spin, AWinWithoutLinesOrOnLinesThatTheGameLacksDrawsNothing)
{
    open();
    spinToFifthStop(990, {{"winall", 10}});
    EXPECT_THAT(frameChanges(1s, "msg"), ElementsAre("700 3"));
    tap("start");
    untilIdle();

    spinToFifthStop(990, {{"winall", 10}, {"winLines", winLines({{0, 4}, {facts.lines + 1, 4}, {1e15, 2}})}});
    EXPECT_THAT(frameChanges(3s, "msg"), ElementsAre("600 5", "2500 3"));
    EXPECT_THAT(drawn(), IsEmpty());
    EXPECT_THAT(sounds(), IsEmpty());
}

TEST_P(Spin, CountsAWinInByAStepThatGrowsWithIt)
{
    // The steps of most games, of Mirvendel at a bet of 5, and of Quenvisk.
    const std::pair<int, std::array<int, 3>> steps[] = {
        {7, {2, 5, 2}},          {99, {2, 5, 2}},         {100, {10, 10, 5}},       {499, {10, 10, 5}},
        {500, {25, 25, 10}},     {1000, {50, 50, 20}},    {2000, {100, 100, 50}},   {5000, {200, 200, 100}},
        {7000, {250, 250, 150}}, {9999, {250, 250, 150}}, {10000, {500, 500, 200}}, {1, {2, 5, 2}},
    };
    open();
    tapTimes("bet", 4);
    for (const auto& [win, stepOf] : steps) {
        SCOPED_TRACE(win);
        const int step = stepOf[facts.is("Mirvendel") ? 1 : facts.is("Quenvisk") ? 2 : 0];
        // The win divided by the step, rounded to the nearest whole number but at least 1. A win
        // of 7 by steps of 2 takes (14 + 2) / 4 = 4 ticks; by steps of 5 it takes (14 + 5) / 10 =
        // 1.
        const int ticks = std::max(1, (2 * win + step) / (2 * step));
        spinToWin(500, win);
        mark();
        tap("start");
        EXPECT_EQ(frame("msg"), 4);

        Log expected;
        for (int tick = 1; tick < ticks; ++tick)
            expected.push_back(
                at(tick * 20ms, std::to_string(500 + tick * step) + '+' + std::to_string(win - tick * step)));
        // The last tick moves whatever is left and blanks the win. With 7 by steps of 2, three
        // ticks reach 506+1 and the fourth 507+.
        expected.push_back(at(ticks * 20ms, std::to_string(500 + win) + '+'));
        EXPECT_EQ(changes(ticks * 20ms, [this] { return creditAndWin(); }), expected);
        EXPECT_THAT(sounds(), ElementsAre(at(0ms, facts.takeWin + (ticks > 1 ? " x" + std::to_string(ticks) : ""))));
        ASSERT_TRUE(idle());
    }
}

TEST_P(Spin, TheCountingSoundEndsAFewTicksBeforeTheCount)
{
    const auto untilQuiet = [this] {
        return advanceUntil([this] { return context.mixer.playing().filter("TakeWin").isEmpty(); });
    };
    open();
    spinToWin(500, 400);
    tap("start");
    untilQuiet();
    // A tick lasts 20 ms, so the sound stops two ticks before the end in Mirvendel and five in the
    // others. After a risk game it is five in all of them.
    EXPECT_EQ(untilIdle(), facts.is("Mirvendel") ? 40ms : 100ms);

    spinToWin(500, 400);
    riskAndCollect(facts.riskButton);
    untilQuiet();
    EXPECT_EQ(untilIdle(), 100ms);
}

TEST_P(Spin, SumsBeyondThirtyTwoBitsStayExact)
{
    open(5'000'000'000);
    // The total exceeds 32 bits even without a sign, and each line's win exceeds a signed int.
    nextSpin(4'999'999'991, {{"winall", 6e9}, {"winLines", winLines({{1, 3e9}, {2, 3e9}})}, {"jackpot", 9e12}});
    tap("start");
    untilTakeOrRisk();
    EXPECT_EQ(score("winall"), "6000000000");
    EXPECT_EQ(jackpot(), "9000000000000");
    tap("start");
    // Steps of 500 would need 12 million ticks of 20 ms, so the count is held to one minute and
    // must still end on the exact sum.
    EXPECT_EQ(untilIdle(), 1min);
    EXPECT_EQ(score("credit"), "10999999991");
}

TEST_P(Spin, ARiskedWinComesBackThroughTheCountAndALostOneDoesNot)
{
    open();
    spinToWin(990, 300);
    riskAndCollect(facts.riskButton);
    EXPECT_EQ(creditAndWin(), "990+300");
    EXPECT_EQ(frame("msg"), 4);
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(drawn(), IsEmpty());
    EXPECT_EQ(marked(), upTo(facts.lines));
    // 300 goes in by steps of 10 in 30 ticks, or in Quenvisk by steps of 5 in 60.
    EXPECT_EQ(untilIdle(), facts.is("Quenvisk") ? 1200ms : 600ms);
    EXPECT_EQ(creditAndWin(), "1290+");

    spinToWin(1280, 300);
    riskAndLose(facts.riskButton);
    EXPECT_EQ(creditAndWin(), "1280+");
    EXPECT_EQ(enabled(), facts.wholeRow());
    // After a lost risk the row must work again, which the line button and the help screen show.
    tap("line3");
    EXPECT_EQ(score("line_play"), "3");
    tap("help");
    EXPECT_TRUE(shows("helpScreen"));
}

TEST_P(Spin, ThreeBonusSymbolsPlayTheirIntroInPlaceOfTheLines)
{
    // For each game, the frames of the three bonus tiles in reel order and the sounds, timed from
    // the fifth stop. "700 521" means that after 700 ms the first tile is at frame 5, the second
    // at 2 and the third still at 1.
    const std::map<std::string, std::pair<Log, Log>> intros{
        {"Tolvarek",
         {{"200 311", "300 411", "400 511", "700 521", "900 531", "1000 541", "1100 551", "1400 552", "1600 553",
           "1700 554", "1800 555", "2100 111 bonus"},
          {"0 ScatterTolvarek 0.7", "700 ScatterTolvarek 0.7", "1400 ScatterTolvarek 0.7"}}},
        {"Mirvendel",
         {{"220 311", "330 221", "550 231", "660 222", "880 223", "990 111 bonus"},
          {"0 Glimp 0.4", "330 Glimp 0.4", "660 Glimp 0.4"}}},
        {"Brasmolt",
         {{"160 311",  "240 411",  "320 511",  "400 611",  "480 711",  "560 811",  "800 821",
           "960 831",  "1040 841", "1120 851", "1200 861", "1280 871", "1360 881", "1600 882",
           "1760 883", "1840 884", "1920 885", "2000 886", "2080 887", "2160 888", "2400 111 bonus"},
          {"0 ScatterBrasmolt 0.7", "800 ScatterBrasmolt 0.7", "1600 ScatterBrasmolt 0.7"}}},
        {"Quenvisk",
         {{"270 211", "540 221", "810 222", "1110 333", "1410 444", "1710 555", "2310 111 bonus"},
          {"270 QuenSafeVisible 1", "540 QuenSafeVisible 1", "810 QuenSafeVisible 1", "810 QuenBonusIntro 1",
           "1710 QuenBonusIntro 1"}}},
    };
    const auto& [frames, introSounds] = intros.at(facts.name);
    const int b = facts.bonusSymbol;
    const QJsonObject win{{"winall", 50}, {"winLines", winLines({{1, 50}})}};

    open();
    // Bonus symbols on the first and third reels alone leave the won line to be shown as usual.
    // The next spin adds one on the fifth reel.
    spinToFifthStop(990, merged(win, {{"matrix", QJsonArray{0, 1, b, 3, 4, 5, b, 1, 2, 3, 4, 5, 0, 1, 2}}}));
    EXPECT_THAT(frameChanges(2s, "msg"), ElementsAre("600 5", "1300 3")) << "two are not enough";
    tap("start");
    untilIdle();

    spinToFifthStop(990, merged(win, {{"matrix", QJsonArray{0, 1, b, 3, 4, 5, b, 1, 2, 3, 4, 5, 0, b, 2}}}));
    const auto look = [this] {
        std::string tiles;
        for (const auto& [reel, row] : {std::pair(0, 2), std::pair(2, 0), std::pair(4, 1)})
            tiles += std::to_string(tilesIn(reel, row).at(0)->currentFrame());
        return find("game_bonus") ? tiles + " bonus" : tiles;
    };
    // stoi reads the leading time of the last entry, so the watch ends at the very moment the
    // bonus game appears.
    EXPECT_EQ(changes(Duration(std::stoi(frames.back())), look), frames);
    Log heardFirst = sounds();
    // Sounds that follow the intro are cut off. If too few were heard, the empty entries added
    // here make the comparison fail.
    heardFirst.resize(introSounds.size());
    EXPECT_EQ(heardFirst, introSounds);
    EXPECT_THAT(drawn(), IsEmpty());
    // The answer includes a win of 50, but neither the win nor its line may show once the bonus
    // begins.
    EXPECT_EQ(creditAndWin(), "990+");
}

TEST_F(ReelTest, QuenviskOpensItsGatesAndHandsOverLaterWithEachStrongbox)
{
    open("Quenvisk");
    nextSpin(991, {{"matrix", QJsonArray{8, 1, 2, 3, 8, 5, 0, 1, 8, 8, 4, 5, 0, 8, 2}}});
    tap("start");
    // Five strongboxes add 270 ms each, followed by a pause of 1500: 2020 + 1350 + 1500 = 4870 ms.
    // Three would take 810 + 1500 = 2310 after the fifth stop, as in the intro table above.
    EXPECT_EQ(advanceUntil([this] { return shows("game_bonus"); }), 2020ms + 5 * 270ms + 1500ms);
    EXPECT_FALSE(shows("game_reel"));
    EXPECT_EQ(enabled(), "");

    mark();
    EXPECT_THAT(frameChanges(2209ms, "game_bonus.loading"), ElementsAre("570 2", "640 3", "710 4"));
    EXPECT_THAT(sounds(), ElementsAre("710 QuenBonusIntro 1"));
    // The loading clip goes away 2210 ms after the bonus appears, and the look one millisecond
    // earlier still finds it there.
    EXPECT_EQ(advanceUntil([this] { return !shows("game_bonus.loading"); }), 1ms);
}

TEST_F(ReelTest, MirvendelsEyesFollowTheRound)
{
    open("Mirvendel");
    // The eyes have two possible courses. A set drops repeats, and eight spins give both a chance
    // to turn up; a third course would fail the comparison.
    std::set<Log> spins;
    for (int spin = 0; spin < 8; ++spin) {
        nextSpin(900);
        mark();
        tap("start");
        spins.insert(frameChanges(2020ms, "glaza"));
    }
    const Log shorter{"100 2", "150 3", "200 4", "250 5", "300 6", "350 1", "400 2", "450 3", "2020 1"};
    Log longer = shorter;
    // The extra glance goes before the last entry, which is the return to frame 1 at the end of
    // the spin.
    longer.insert(longer.end() - 1, "500 4");
    EXPECT_EQ(spins, (std::set{shorter, longer}));

    spinToWin(900, 30);
    EXPECT_EQ(frame("glaza"), 6);
    mark();
    tap("start");
    // On taking the win the eyes run back from frame 6 to 1, one frame every 50 ms.
    EXPECT_THAT(frameChanges(1s, "glaza"), ElementsAre("50 5", "100 4", "150 3", "200 2", "250 1"));

    spinToBonus(900, 7);
    EXPECT_EQ(frame("glaza"), 4);
}

} // namespace
} // namespace slot::test
