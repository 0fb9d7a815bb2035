/*
 * Plays the reel games through their buttons and a stepped clock, then compares the stage, the
 * sounds and the requests with what is expected. A ReelScreen test runs once for each entry of
 * allGames and takes the numbers that differ from facts, while a ReelTest case opens the game it
 * names. The usual path is open, then tap, or press and release, then reading back through score,
 * frame, clip, enabled and sounds. Where sounds are compared, mark comes right before the action,
 * so that the times in the log count from it. The later tests leave the buttons and check line
 * drawings, help pages, animated figures and digit fonts.
 */
#include "game/mirvendel/Marsh.h"
#include "game/reel/ReelTest.h"
#include "standin/rules/PayTables.h"

#include <QPainter>

#include <set>

namespace slot::test {
namespace {

class ReelScreen : public EveryGame {
protected:
    // Reads the three numbers as drawn, while panelOf computes the same text from a bet and a line
    // count: 3 and 5 give "3 x 5 = 15". Comparing the two checks the product on the screen as well
    // as its factors.
    std::string panel() { return score("bet_per_line_r") + " x " + score("line_play") + " = " + score("total_bet"); }
    std::string panelOf(int bet, int lines) const
    {
        return std::to_string(bet) + " x " + std::to_string(lines) + " = " + std::to_string(bet * lines);
    }
};

INSTANTIATE_TEST_SUITE_P(, ReelScreen, testing::ValuesIn(allGames), EveryGame::nameOf);

// The button row

TEST_P(ReelScreen, TheCashButtonJoinsTheRowAfterAnEmptySpinThatOffersIt)
{
    // Checks the whole row for one common shift, so a button that moves alone fails. The reel
    // area's click clip must stay where it is whatever the shift.
    const auto expectRowAt = [this](double shift) {
        const std::pair<QString, QPointF> places[] = {
            {"help", {88.95, 534}}, {"line1", {181.95, 542}},  {facts.lastLine(), {458.95, 542}},
            {"bet", {524.95, 534}}, {"double", {601.45, 534}}, {"start", {681.45, 534}}};
        for (const auto& [button, place] : places)
            EXPECT_EQ(clip(button).position(), place + QPointF(shift, 0)) << button.toStdString();
        EXPECT_EQ(clip("reelClick").position(), facts.is("Tolvarek") ? QPointF(47, 107) : QPointF(44.5, 94.95));
    };
    open(1000, {{"kassaBtn", false}});
    // This answer already offers the cash button, but it also carries a win, so the row must not
    // change yet.
    spinAndTake(990, {{"kassaBtn", true}, {"winall", 2}});
    EXPECT_FALSE(find("cash"));
    expectRowAt(0);

    // Once the button is there, a later answer without the offer leaves it in place, and a
    // repeated offer must not push the row another 40 to the right.
    for (const bool offered : {true, false, true}) {
        spinForNothing(980, {{"kassaBtn", offered}});
        EXPECT_EQ(enabled(), facts.wholeRow());
        EXPECT_EQ(clip("cash").position(), QPointF(44.45, 534));
        expectRowAt(40);
    }
    tap("cash");
    EXPECT_EQ(dialogs.top().title, "Активируйте Кассу");
}

TEST_F(ReelTest, AButtonActsAsItGoesDownAndLooksHeldUntilItIsLetGo)
{
    open("Tolvarek");
    press("bet");
    EXPECT_EQ(frame("bet"), 2);
    EXPECT_EQ(score("bet_per_line_r"), "2");
    // Letting go over another button restores the look of the one that was pressed and does not
    // act on the one below the pointer: no spin starts.
    release("start");
    EXPECT_EQ(frame("bet"), 1);
    EXPECT_TRUE(idle());

    press("start");
    EXPECT_EQ(frame("start"), 3);
    release("line3");
    // The spin is running by now, so this press changes nothing. The total stays at 18, which is a
    // bet of 2 on 9 lines.
    press("bet");
    EXPECT_EQ(frame("bet"), 3);
    release("bet");
    EXPECT_EQ(enabled(), "");
    EXPECT_EQ(score("total_bet"), "18");
}

// Bets and lines

TEST_P(ReelScreen, TheBetStepsUpToAHundredAndStartsAgain)
{
    open();
    // From 1 the bet climbs by one up to 10, then by five up to 100, and the 28th tap wraps to 1.
    // The step that reaches 100 has the sound of the maximum bet.
    for (const int bet :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 1}) {
        mark();
        tap("bet");
        EXPECT_EQ(panel(), panelOf(bet, facts.lines));
        EXPECT_THAT(sounds(), ElementsAre(at(0ms, bet == 100 ? facts.selectMaxBet : facts.selectLine)));
    }
    // The first tap jumps from 1 to 100. The second finds the bet there already and must keep it,
    // yet sound again.
    for (int again = 0; again < 2; ++again) {
        mark();
        tap("double");
        EXPECT_EQ(panel(), panelOf(100, facts.lines));
        EXPECT_THAT(sounds(), ElementsAre(at(0ms, facts.selectMaxBet)));
    }
    if (!facts.is("Tolvarek")) {
        EXPECT_EQ(score("bet_per_line_l"), "100");
    }
}

TEST_P(ReelScreen, StoppingASoundThatIsNotThereSilencesEverythingExceptInQuenvisk)
{
    open();
    tap("double");
    tap("bet");
    tap("double");
    tap("line1");
    // A bet of 100 on one line costs 100 of the opening 1000, hence the balance of 900. The
    // jackpot in the answer brings the background sound that the next taps may or may not silence.
    spinForNothing(900, jackpotOf(5));

    tap("double");
    EXPECT_TRUE(plays("JackPotBg")) << "the sound of the last maximum bet has ended, but its key still holds it";
    // The bet leaves its maximum here and wraps to 1, which stops the maximum bet's sound. That
    // sound has already ended, and outside Quenvisk the stop then takes the jackpot's sound with
    // it.
    tap("bet");
    EXPECT_EQ(plays("JackPotBg"), facts.is("Quenvisk"));
}

TEST_P(ReelScreen, ALineButtonShowsItsLinesWhileItIsHeld)
{
    const bool lingers = facts.is("Quenvisk");
    open();
    // Quenvisk and Mirvendel open with all their lines drawn, the others with none. The marks
    // beside the reels agree with the drawings at this point, but part from them below once a
    // button is let go.
    EXPECT_EQ(drawn(), upTo(lingers || facts.is("Mirvendel") ? facts.lines : 0));
    EXPECT_EQ(marked(), drawn());

    for (const int lines : {1, 3, facts.lines, facts.fourthLines, 5}) {
        SCOPED_TRACE(lines);
        const QString button = "line" + QString::number(lines);
        mark();
        press(button);
        EXPECT_EQ(panel(), panelOf(1, lines));
        EXPECT_THAT(sounds(), Contains(at(0ms, facts.selectLine)));
        EXPECT_EQ(drawn(), upTo(lines));
        EXPECT_EQ(frame("game_reel.line1"), 1);

        // Outside Quenvisk the drawings vanish on release while the marks stay. In Quenvisk they
        // remain, and the first line changes to its second frame.
        release(button);
        EXPECT_EQ(drawn(), upTo(lingers ? lines : 0));
        EXPECT_EQ(marked(), upTo(lines));
        EXPECT_EQ(frame("game_reel.line1"), lingers ? 2 : 1);
    }

    press("line3");
    release("reelClick");
    EXPECT_EQ(drawn(), upTo(3)) << "it was let go elsewhere";
}

TEST_P(ReelScreen, AFingerThatSlidesToAnotherLineButtonStakesWhatIsShown)
{
    // In Quenvisk the button that went down decides, elsewhere the one where the finger is lifted.
    // Either way the panel, the marks and the request must agree on one number.
    const int lines = facts.is("Quenvisk") ? 1 : 5;
    open();
    press("line1");
    release("line5");
    EXPECT_EQ(frame("line1"), 1);
    EXPECT_EQ(panel(), panelOf(1, lines));
    EXPECT_EQ(marked(), upTo(lines));
    tap("start");
    EXPECT_EQ(server.lastOf("startGame")["lines"], lines);
}

TEST_F(ReelTest, TolvareksShovelShowsFromATotalBetOfFortyFive)
{
    open("Tolvarek");
    // With 9 lines, three taps make 4 x 9 = 36 and the fourth makes 45. Seven lines at the same
    // bet bring the total back to 35.
    tapTimes("bet", 3);
    EXPECT_FALSE(shows("lopata"));
    tap("bet");
    EXPECT_TRUE(shows("lopata"));
    tap("line7");
    EXPECT_FALSE(shows("lopata"));
    tap("line1");
    // Eleven taps lead from 5 by ones to 10 and then by fives to 40, so one line costs 40, still
    // below the limit.
    tapTimes("bet", 11);
    EXPECT_EQ(score("total_bet"), "40");
    EXPECT_FALSE(shows("lopata"));
    tap("double");
    EXPECT_TRUE(shows("lopata"));
}

TEST_F(ReelTest, MirvendelsArrowSoundsOnlyAsItAppears)
{
    // Returns the sounds of one press and release with the arrow's state as the last entry, so
    // each expectation below covers both. The two names differ when the finger slides.
    const auto after = [this](const QString& down, const QString& up) {
        mark();
        press(down);
        release(up);
        Log log = sounds();
        log.push_back(shows("arrow") ? "shown" : "hidden");
        return log;
    };
    const std::string select = "0 GlimpSelectLine 0.1";
    const std::string arrow = "0 GlimpArrow 0.1";
    open("Mirvendel");
    EXPECT_TRUE(shows("arrow"));
    // The arrow is hidden at a total of 10 and shown at 15. Each call starts from the state the
    // previous one left, so the order of these lines matters: the tap on "bet" at 15 lines raises
    // 15 to 30 without an arrow sound, whereas at 5 lines it goes from 10 to 15 and has one.
    EXPECT_THAT(after("line10", "line10"), ElementsAre(select, "hidden"));
    EXPECT_THAT(after("line15", "line15"), ElementsAre(arrow, select, "shown"));
    EXPECT_THAT(after("line10", "line15"), ElementsAre(select, "0 GlimpArrow 0.4", "shown"));
    EXPECT_THAT(after("bet", "bet"), ElementsAre(select, "shown"));
    EXPECT_THAT(after("line5", "line5"), ElementsAre(select, "hidden"));
    EXPECT_THAT(after("bet", "bet"), ElementsAre(select, arrow, "shown"));
    EXPECT_THAT(after("line1", "line1"), ElementsAre(select, "hidden"));
    EXPECT_THAT(after("double", "double"), ElementsAre(arrow, "0 SelectMaxBet 0.1", "shown"));
}

// Compares addresses, not names, and counts a clip as holding itself, which lets showAlone keep
// the wanted clip visible.
bool holds(const Clip& holder, const Clip& wanted)
{
    return &holder == &wanted ||
           std::ranges::any_of(holder.children(), [&](const Clip* child) { return holds(*child, wanted); });
}

// Hides each branch that does not lead to the wanted clip and turns the path to it visible again,
// so it can be called for one drawing after another. It stops at the wanted clip, whose own
// children keep their visibility.
void showAlone(Clip& holder, const Clip& wanted)
{
    holder.setVisible(holds(holder, wanted));
    if (holder.visible() && &holder != &wanted)
        for (Clip* child : holder.children())
            showAlone(*child, wanted);
}

TEST_P(ReelScreen, EachLineIsDrawnThroughTheCellsThatItPays)
{
    open();
    for (int line = 1; line <= facts.lines; ++line) {
        Clip& drawing = clip("game_reel").at("line", line);
        showAlone(context.stage.root(), drawing);
        for (int look = 1; look <= drawing.totalFrames(); ++look) {
            drawing.gotoAndStop(look);
            // With everything else hidden and a transparent ground, any opaque pixel belongs to
            // this line's drawing.
            const QImage image = snapshot(context.stage, Stage::area.size().toSize(), Stage::area, Qt::transparent);

            for (int reel = 0; reel < standin::reelCount; ++reel) {
                // The scan runs down the middle of the reel, where a line should cross its paying
                // cell and no other.
                const QPoint top = clip("game_reel").at("reel_", reel).toStage({facts.tile.width() / 2.0, 0}).toPoint();
                std::set<int> inkedRows;
                for (int y = 0; y < standin::rowCount * facts.tile.height(); ++y)
                    // A few pixels wide, as a drawing may be dashed.
                    for (int x = -6; x <= 6; ++x)
                        if (qAlpha(image.pixel(top + QPoint(x, y))) > 100)
                            inkedRows.insert(y / facts.tile.height());
                // Lines count from 1 on the stage but from 0 in the pay table. Exactly one row may
                // hold ink.
                EXPECT_THAT(inkedRows, ElementsAre(standin::payLines[line - 1][reel]))
                    << "line " << line << ", look " << look << ", reel " << reel;
            }
        }
    }
}

// The help pages

TEST_P(ReelScreen, TheHelpPagesTurnBothWaysAndGiveTheRowBack)
{
    const std::string volume = facts.is("Quenvisk") ? " 1" : " 0.7";
    std::vector<std::array<QString, 3>> controls{{"line1", facts.lastLine(), "start"}};
    if (!facts.is("Quenvisk"))
        controls.push_back({"helpScreen.prev", "helpScreen.next", "helpScreen.exit"});
    // The first set of buttons is used again at the end, to show that they still turn the pages
    // after a help screen has been closed.
    controls.push_back(controls.front());

    open();
    for (const auto& [previous, next, exit] : controls) {
        SCOPED_TRACE(exit.toStdString());
        mark();
        tap("help");
        EXPECT_EQ(clip("helpScreen").position(), facts.is("Quenvisk") ? QPointF(111.5, 46.5) : QPointF(112, 47));
        EXPECT_EQ(enabled(), "line1 " + facts.lastLine().toStdString() + " start");
        // These buttons must neither turn the page nor act behind it. The panel is compared after
        // closing, so a bet or line count changed in secret would be noticed.
        for (const char* deaf : {"reelClick", "bet", "double", "help", "cash", "line3"})
            tap(deaf);
        EXPECT_EQ(frame("helpScreen"), 1);
        // Going back from the first page leads to the last, and going on from the last leads to
        // the first again.
        tap(previous);
        EXPECT_EQ(frame("helpScreen"), clip("helpScreen").totalFrames());
        tap(next);
        EXPECT_EQ(frame("helpScreen"), 1);
        tap(next);
        EXPECT_EQ(frame("helpScreen"), 2);
        tap(exit);

        EXPECT_FALSE(find("helpScreen"));
        EXPECT_THAT(sounds(), ElementsAre("0 HelpBack" + volume, "0 HelpNext" + volume, "0 HelpNext" + volume,
                                          "0 HelpExit" + volume));
        EXPECT_EQ(enabled(), facts.wholeRow());
        EXPECT_EQ(panel(), panelOf(1, facts.lines));
    }
    // With the pages gone, the same two buttons must choose a line and start a spin once more,
    // with a single request.
    tap("line1");
    tap("start");
    EXPECT_THAT(server.takeMethods(), ElementsAre("startGame"));
    EXPECT_EQ(server.lastOf("startGame")["lines"], 1);
}

using PayTexts = std::set<std::pair<QString, QString>>;

// Gathers name and text of each visible pay label below the holder. A hidden child is skipped with
// all that it holds, so pages that are not showing add nothing.
void collectPayTexts(const Clip& holder, PayTexts& texts)
{
    for (const Clip* child : holder.children()) {
        if (!child->visible())
            continue;
        if (child->name().startsWith("pay") && child->design().kind == Blueprint::Kind::text)
            texts.emplace(child->name(), child->text());
        collectPayTexts(*child, texts);
    }
}

TEST_P(ReelScreen, TheHelpPagesListWhatTheStandInPays)
{
    PayTexts paid;
    for (int symbol = 0; symbol < facts.symbols; ++symbol)
        for (int count = 1; count <= standin::reelCount; ++count)
            if (const int pay = standin::payFor(name, symbol, count); pay > 0)
                paid.emplace(QString("pay%1x%2").arg(symbol).arg(count), QString::number(pay));
    // Stops the test if the table itself is too short to prove anything. Nine symbols, for
    // instance, would need 3 x 8 = 24 paying entries.
    ASSERT_EQ(paid.size(), 3 * (facts.symbols - 1));

    open();
    tap("help");
    PayTexts listed;
    // The first page is read before any turn, and the loop ends when turning wraps back to it, so
    // every page is read once.
    do {
        collectPayTexts(clip("helpScreen"), listed);
        tap(facts.lastLine());
    } while (frame("helpScreen") != 1);
    EXPECT_EQ(listed, paid);
}

// The figures around the reels

TEST_F(ReelTest, TheFiguresLoopThroughTheirTablesFromTheEndOfTheFade)
{
    // A table lists frames, or the pictures of a strip from 0; "5x3" is 5 three times.
    const struct {
        const char* game;
        QString figure;
        Duration period;
        QString table;
        // Zero means that the figure shows its own frames. Otherwise it is the height of one
        // picture in a strip that slides behind a window.
        int pictureHeight = 0;
    } figures[] = {
        {"Tolvarek", "smoke", 40ms, "1x9 2x2 3 4 5 6 7x2 1x17"},
        {"Tolvarek", "ment", 200ms, "1x5 2 3 4x2 2 1x2"},
        {"Tolvarek", "mouse", 100ms, "1x93 2 3 4x6 5x6 4x2 6x6 7x5 4x4 3 2 1x4"},
        {"Tolvarek", "zek", 100ms, "1x18 2x5 3 4 5x2 6 1x6 2x5 3 4 5x2 6 1x14 2x5 3 4 5x2 6 1x17"},
        {"Mirvendel", "puzo", 180ms, "1 2 3 4 2 1x8"},
        {"Mirvendel", "lilia", 350ms, "1 2"},
        {"Brasmolt", "cat", 500ms, "1x12 2x2 1x2 3x2 1x2"},
        {"Brasmolt", "man", 500ms, "0x7 1 2x3 3x3 4x4 3x3 6 3x3 4x3 3x3 10 0x22", 114},
        {"Brasmolt", "candle", 250ms,
         "0 1 2 1 0 1 2 1 0 1 2 3x2 2 1 0 1 2 1 0 1 2 1 0 1 2 4x2 2 1 0 1 2 1 0 1 2 1 0 1 2 1 0 1 2 1 0 1 2 1", 92},
    };
    for (const auto& [name, figure, period, table, pictureHeight] : figures) {
        SCOPED_TRACE(figure.toStdString());
        open(name);
        std::vector<double> expected;
        // The table is taken twice, so that the jump from its end to its start is checked too.
        // "5x3" adds three fives; a plain "3" has no part after the x, which reads as 0 and is
        // raised to 1.
        for (const QString& run : (table + ' ' + table).split(' '))
            expected.insert(expected.end(), std::max(1, run.section('x', 1).toInt()), run.section('x', 0, 0).toInt());

        std::vector<double> seen;
        while (seen.size() < expected.size()) {
            // The clock moves before the first look, so the first entry is what shows one period
            // after the game has opened.
            advance(period);
            // A strip of height 114 standing at -228 shows picture 2.
            seen.push_back(pictureHeight ? -clip(figure + ".list").position().y() / pictureHeight : frame(figure));
        }
        EXPECT_EQ(seen, expected);
        leaveGame();
    }
}

TEST_F(ReelTest, BrasmoltsLampSwingsOnceWithEachSpin)
{
    open("Brasmolt");
    nextSpin(985);
    mark();
    tap("start");
    // The strip moves in steps of 98. Watching for 5 seconds shows that it comes to rest at 0
    // after one second and does not swing again.
    EXPECT_THAT(changes(5s, [this] { return std::to_string(int(clip("lampa.list").position().y())); }),
                ElementsAre("200 -392", "300 -98", "400 -196", "500 -294", "600 -98", "700 -196", "800 -294",
                            "900 -392", "1000 0"));
}

TEST_F(ReelTest, QuenvisksStripPlaysItsSceneAndRestsForAMinute)
{
    open("Quenvisk");
    mark();
    // The scene ends at 11680, then come the rest and one more frame of 120 ms: 72799 in all. The
    // 84 steps up to frame 85 and the step to frame 2 after the rest make 85 changes.
    const Log frames = frameChanges(11'680ms + 60'999ms + 120ms, "niz_anim_game");
    EXPECT_EQ(frames.size(), 85);
    EXPECT_THAT(frames, testing::IsSupersetOf({"120 2", "960 9", "1560 10", "2520 18", "3220 19", "4180 27", "5080 28",
                                               "7680 54", "8680 55", "11680 85", "72799 2"}));
}

// The digit fonts

TEST_F(ReelTest, ADigitFontCutsTrimmedGlyphsAndAlignsThemOnItsAnchor)
{
    using enum BitmapFont::Align;
    // Each glyph as its place on the stage, and the part of the font's picture that it shows.
    using Glyphs = std::vector<std::pair<double, QRectF>>;
    const auto glyphs = [this] {
        Glyphs found;
        for (const Clip* glyph : clip("field").children())
            found.emplace_back(glyph->toStage(glyph->bounds().topLeft()).x(), glyph->bounds());
        return found;
    };
    const QRectF zero(3, 0, 19, 30), one(8, 30, 14, 30), seven(2, 210, 20, 30);
    const struct {
        BitmapFont::Align align;
        std::optional<Money> number;
        Glyphs expected;
    } cases[] = {
        {left, 10, {{100, one}, {114, zero}}},
        {center, 10, {{83, one}, {97, zero}}},
        {right, 10, {{67, one}, {81, zero}}},
        {right, 7.9, {{80, seven}}},
        {left, 0, {{100, zero}}},
        {left, -1, {}},
        {left, std::nullopt, {}},
    };
    for (const auto& [align, number, expected] : cases) {
        BitmapFont field(context.stage.root(), "field", mirvendel::BonusGlimpFont, {100, 50}, align);
        // A long number goes in first, so that glyphs left over from it would spoil the
        // comparison.
        field.draw_numbers(88888);
        field.draw_numbers(number);
        EXPECT_TRUE(glyphs() == expected) << testing::PrintToString(number) << ", aligned " << int(align);
    }
}

TEST_F(ReelTest, QuenvisksNumbersEndOnTheirAnchorsAndItsBetsAreCentred)
{
    open("Quenvisk");
    tap("bet");
    spinToWin(982, 45);
    // Bounds are relative to the clip itself, so adding its position gives the box within
    // game_reel.
    const auto box = [this](const QString& field) {
        const Clip& number = clip("game_reel")[field];
        return number.bounds().translated(number.position());
    };
    EXPECT_EQ(box("winall").topRight(), QPointF(140, 13));
    EXPECT_EQ(box("credit").topRight(), QPointF(328, 13));
    EXPECT_EQ(box("line_play").topRight(), QPointF(430, 13));
    EXPECT_EQ(box("total_bet").topRight(), QPointF(613, 13));
    // A centred number may miss its middle by half a pixel, since an odd width cannot be halved
    // into whole pixels.
    EXPECT_NEAR(box("bet_per_line_l").center().x(), 29, 0.5);
    EXPECT_NEAR(box("bet_per_line_r").center().x(), 611, 0.5);
}

} // namespace
} // namespace slot::test
