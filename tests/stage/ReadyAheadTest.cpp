#include "stage/Animation.h"
#include "support/GameTest.h"

namespace slot::test {
namespace {

struct Game {
    const char* name;
    int bonusSymbol;
    const char* riskButton;
    int liftsToSuperBonus = 0; ///< that win the bonus whole, which leads on to its super bonus; none if no lift does
};

void PrintTo(const Game& game, std::ostream* out)
{
    *out << game.name;
}

constexpr Game tolvarek{"Tolvarek", 7, "double", 5};
constexpr Game mirvendel{"Mirvendel", 7, "bet", 4};
constexpr Game brasmolt{"Brasmolt", 8, "double"};
constexpr Game quenvisk{"Quenvisk", 8, "double"};

/// Quenvisk's strip plays for 11.68 s once the game has loaded, and then rests for a minute.
constexpr Duration stripPlays = 12s;

class ReadyAheadTest : public GameTest, public testing::WithParamInterface<Game> {
protected:
    /// One frame of the window, as the desktop draws it.
    void frame()
    {
        advance(Clock::framePeriod);
        compositor.draw(window);
    }

    /// Frames until that holds, and the rasters that the frame in which it first held had to make.
    int framesUntil(const std::function<bool()>& done)
    {
        do
            frame();
        while (!done());
        return compositor.rastersMade();
    }

    /// Opens it, and lets what moves by itself once a game has loaded come to rest, so that the frames make only what
    /// the test brings about.
    void openAtRest(const QString& name, const QJsonObject& standing = {})
    {
        open(name, 1000, standing);
        advance(stripPlays);
        frame();
    }

    /// What the last frame made, as a share of what a frame that draws the stage anew makes.
    double shareMade()
    {
        Compositor fromNothing(context.stage);
        fromNothing.draw(window);
        return double(compositor.pixelsMade()) / double(fromNothing.pixelsMade());
    }

    /// Presses the button in the first frame in which it works.
    void press(const QString& button)
    {
        framesUntil([&] { return enabledButtons().contains(button); });
        tap(button);
    }

    /// A round without a win, frame by frame, in which the buttons are drawn as they look while they do not work.
    void spinInFrames(const QJsonObject& standing = {})
    {
        nextSpin(900, standing);
        tap("start");
        framesUntil([this] { return idle(); });
    }

    /// Opens the game, and wins each lift of its bonus, frame by frame, until the super bonus that follows shows.
    void enterSuperBonus(const Game& game)
    {
        openAtRest(game.name);
        const int symbol = game.bonusSymbol;
        nextSpin(900, {{"matrix", QJsonArray{symbol, 1, 2, 3, 4, 5, 0, symbol, 2, 3, 4, 5, 0, 1, symbol}}});
        tap("start");
        framesUntil([this] { return find("game_bonus"); });
        for (int lift = 1; lift <= game.liftsToSuperBonus; ++lift) {
            server.reply("startBonusGame", {{"win", 10}, {"xBet", 1}, {"allwin", 10 * lift}});
            press("start");
        }
        framesUntil([this] { return find("super_bonus"); });
    }

    static constexpr QSize window{1302, 876};
    Compositor compositor{context.stage};
};

// Its pictures were made in the background while the reels stopped, so that the frame only copies them.
TEST_P(ReadyAheadTest, TheFrameThatOpensABonusMakesNoRaster)
{
    const int symbol = GetParam().bonusSymbol;
    open(GetParam().name);
    frame();
    const QJsonArray matrix{symbol, 1, 2, 3, 4, 5, 0, symbol, 2, 3, 4, 5, 0, 1, symbol};
    nextSpin(900, {{"matrix", matrix}, {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}});
    tap("start");
    do
        frame();
    while (!find("game_bonus"));
    EXPECT_EQ(compositor.rastersMade(), 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window)) << "looks the same as ever";

    advance(Clock::framePeriod);
    compositor.draw(window / 2);
    EXPECT_GT(compositor.rastersMade(), 0) << "at a new scale, which nothing made ready";
}

// A figure whose limbs turn anew on every entry.
TEST_F(ReadyAheadTest, EachEntryOfAFrameAnimationWasMadeWhileTheOneBeforeShowed)
{
    constexpr FrameTable collapse{range(2, 36)};
    open("Tolvarek");
    const std::unique_ptr<Clip> figure = game()->open("TolvBonusCollapse", "figure");
    frame();
    EXPECT_GT(compositor.rastersMade(), 0);

    Scope scope(clock);
    scope.run(frames(*figure, collapse, 50ms));
    int made = 0;
    while (figure->currentFrame() < 36) {
        frame();
        made += compositor.rastersMade();
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// Whatever shows at once in the middle of a bonus, a pose, a collapse, a message or a card, was made while the frames
// before it showed.
TEST_F(ReadyAheadTest, TolvarekMadeItsCollapseBeforeItsFrame)
{
    open("Tolvarek");
    frame();
    nextSpin(900, {{"matrix", QJsonArray{7, 1, 2, 3, 4, 5, 0, 7, 2, 3, 4, 5, 0, 1, 7}}});
    tap("start");
    framesUntil([this] { return find("game_bonus") && enabledButtons().contains("start"); });
    server.reply("startBonusGame", {{"win", 0}});
    tap("start");
    EXPECT_EQ(framesUntil([this] { return shows("game_bonus.fright"); }), 0);
    EXPECT_EQ(framesUntil([this] { return shows("game_bonus.zavalLoss"); }), 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

TEST_F(ReadyAheadTest, BrasmoltMadeItsMessagesAndCardsBeforeTheirFrames)
{
    open("Brasmolt");
    nextSpin(900, {{"matrix", QJsonArray{8, 1, 2, 3, 4, 5, 0, 8, 2, 3, 4, 5, 0, 1, 8}},
                   {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}});
    press("start");
    framesUntil([this] { return find("game_bonus"); });
    press("line1");
    press("line3");
    EXPECT_EQ(framesUntil([this] { return clip("game_bonus.msg").currentFrame() == 7; }), 0) << "staking";
    server.reply("startBonusGame", {{"xBet", 2}});
    press("line1");
    EXPECT_EQ(framesUntil([this] { return clip("game_bonus.msg").currentFrame() == 3; }), 0) << "the cards";
    EXPECT_EQ(framesUntil([this] { return find("game_bonus.cards1"); }), 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// From the wheel's last turn on: the bomb, which swells and turns anew on each of its frames, the blast over the whole
// machine, and the reel screen as it shows again, its markers and message changed.
TEST_F(ReadyAheadTest, QuenviskMadeItsBombAndTheReelsItHandsBackToBeforeTheirFrames)
{
    open("Quenvisk");
    frame();
    nextSpin(900, {{"matrix", QJsonArray{8, 1, 2, 3, 4, 5, 0, 8, 2, 3, 4, 5, 0, 1, 8}},
                   {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}});
    tap("start");
    framesUntil([this] { return find("game_bonus") && enabledButtons().contains("line1"); });
    server.reply("startBonusGame", {{"state", 1}, {"xBet", 0}});
    server.reply("stopBonusGame", {{"state", "bonus_end"}});
    tap("line1");
    framesUntil([this] { return shows("game_bonus.bonus_infotext_gameover"); });
    int made = 0;
    do {
        frame();
        made += compositor.rastersMade();
    } while (find("game_bonus"));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(shows("game_reel.ln_l_1"));
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// A server next door answers the report of the super bonus's end at once, and the reels show 10 ms later: they are
// drawn while the prize shows.
TEST_F(ReadyAheadTest, QuenviskKeepsTheReelsThatItsSuperBonusHandsBackToReadyWhileThePrizeShows)
{
    open("Quenvisk");
    frame();
    nextSpin(900, {{"matrix", QJsonArray{8, 1, 2, 3, 4, 5, 0, 8, 2, 3, 4, 5, 0, 1, 8}},
                   {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}});
    tap("start");
    framesUntil([this] { return find("game_bonus"); });
    server.reply("startBonusGame", {{"state", 1}, {"xBet", 8}});
    server.reply("startBonusGame", {{"state", "2"}, {"xBet", 300}}); // the star key
    press("line3");
    press("line1");
    framesUntil([this] { return shows("game_bonus.bg_super_bonus"); });
    server.reply("stopBonusGame", {{"state", "bonus_end"}});
    press("line1");
    framesUntil([this] { return shows("game_bonus.supertotal_win"); });
    advance(1s);
    EXPECT_THAT(context.stage.keptReady(), testing::Contains(find("game_reel")));
    framesUntil([this] { return !find("game_bonus"); });
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// Its header and footer were drawn while the configuration came, and its first frame makes little of them.
TEST_F(ReadyAheadTest, TheLobbyLooksAsEverThoughMuchOfItWasDrawnBeforeItCame)
{
    server.delay("getConfig", 1s);
    start();
    frame();
    advance(1s);
    ASSERT_TRUE(find("LobbyApp.menu"));
    // Alone in that frame, so that all it makes is theirs.
    std::vector<Clip*> others = clip("LobbyApp").children();
    std::erase_if(others, [](const Clip* child) { return child->name() == "menu" || child->name() == "headerMenu"; });
    for (Clip* other : others)
        other->hide();
    frame();
    Compositor fromNothing(context.stage);
    fromNothing.draw(window);
    EXPECT_LT(compositor.pixelsMade(), fromNothing.pixelsMade() / 4) << "more than the numbers that came with it";

    for (Clip* other : others)
        other->show();
    frame();
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// Each loading screen was drawn while the lobby showed, and the game's frame and reel screen, which show under it as
// the game's configuration and standing come, while it shows.
TEST_P(ReadyAheadTest, TheLoadingScreenAndWhatItHidesWereDrawnBeforeTheyShow)
{
    start();
    for (int shown = 0; shown < 3; ++shown)
        frame();
    // The game's own configuration, once it has come over the network, shows the game's frame under the loading screen.
    server.delay("getConfig", 50ms);
    server.delay("initGame", 1s); // so that the game does not yet fade in over it
    tapTile(GetParam().name);
    frame();
    ASSERT_TRUE(find("loadingApp"));
    EXPECT_EQ(compositor.rastersMade(), 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window)) << "looks the same as ever";

    framesUntil([this] { return shows("bg_game"); });
    EXPECT_LT(shareMade(), 0.01) << "the game's frame";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
    framesUntil([this] { return shows("game_reel"); });
    EXPECT_LT(shareMade(), 0.1) << "more than the figures and the buttons that come with the standing";
    // Not while it fades, as a layer that shows less of itself keeps a raster a little larger than a new one would be.
    framesUntil([this] { return !find("loadingApp"); });
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// While the lobby shows, each loading screen is kept as one picture of its parts, but for those that play, and the tap
// shows it from that picture as its parts would show, until it dissolves over the game.
TEST_P(ReadyAheadTest, EachLoadingScreenIsKeptAsOnePictureAndShowsFromIt)
{
    start();
    for (int shown = 0; shown < 3; ++shown)
        frame();
    const qsizetype asParts = compositor.pixelsKept();
    QThreadPool::globalInstance()->waitForDone(); // composed
    frame();
    const qsizetype screenful = qsizetype(window.width()) * window.height();
    EXPECT_LT(compositor.pixelsKept(), asParts - 4 * screenful) << "the parts of the four loading screens";

    tapTile(GetParam().name);
    frame();
    ASSERT_TRUE(find("loadingApp"));
    EXPECT_EQ(compositor.rastersMade(), 0);
    // Not while it dissolves, as a layer that shows less of itself keeps a raster a little larger than a new one.
    while (!shows("game_reel")) {
        ASSERT_EQ(compositor.picture(), snapshot(context.stage, window)) << clock.now().count();
        frame();
    }
    framesUntil([this] { return !find("loadingApp"); });
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// Its first page was drawn while the reels waited, and the pages on either side of the one shown while it showed.
TEST_P(ReadyAheadTest, TheHelpOpensAndTurnsItsPagesWithoutARaster)
{
    openAtRest(GetParam().name);
    spinInFrames(); // so that the buttons that the help disables have been drawn as they look then
    frame();
    tap("help");
    frame();
    ASSERT_TRUE(find("helpScreen"));
    EXPECT_EQ(compositor.rastersMade(), 0) << "the first page";

    const QStringList buttons = enabledButtons(); // back, on, and out
    ASSERT_EQ(buttons.size(), 3);
    for (const QString& turn : {buttons[1], buttons[1], buttons[0], buttons[0], buttons[0]}) {
        frame();
        tap(turn);
        frame();
        EXPECT_EQ(compositor.rastersMade(), 0) << "page " << clip("helpScreen").currentFrame();
    }
    EXPECT_EQ(clip("helpScreen").currentFrame(), clip("helpScreen").totalFrames()) << "turned back past the first";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// It was drawn while the question whether to leave the game was read, though no frame had drawn it before, and
// composed whole then; the loading screens are drawn again once it shows.
TEST_P(ReadyAheadTest, TheLobbyThatAGameIsLeftForMakesNoRaster)
{
    openAtRest(GetParam().name);
    tap("bg_game.appClose");
    for (int reading = 0; reading < 3; ++reading)
        frame();
    answer("ДА");
    frame();
    ASSERT_TRUE(shows("LobbyApp.menu"));
    EXPECT_EQ(compositor.rastersMade(), 0);
    EXPECT_TRUE(compositor.tookComposedAhead());
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));

    for (int shown = 0; shown < 3; ++shown)
        frame();
    server.delay("getConfig", 1s); // so that nothing of the game shows under it yet
    tapTile(GetParam().name);
    frame();
    ASSERT_TRUE(find("loadingApp"));
    EXPECT_EQ(compositor.rastersMade(), 0) << "the loading screen";
}

// What the lobby and the loading screen showed is let go once the game shows, and drawn again when the lobby comes
// back.
TEST_P(ReadyAheadTest, AnOpenGameKeepsTheRastersOfNoOtherScreen)
{
    start();
    for (int shown = 0; shown < 3; ++shown)
        frame();
    tapTile(GetParam().name);
    framesUntil([this] { return !find("loadingApp"); });
    frame();
    Compositor fromNothing(context.stage);
    fromNothing.draw(window);
    EXPECT_LT(double(compositor.pixelsKept()) / double(fromNothing.pixelsKept()), 1.05) << "as much as the game's own";
}

class ReadyAheadRiskTest : public ReadyAheadTest {};

// Its screen was drawn from the answer of the winning spin on: the frame that opens it makes only what the game writes
// on it.
TEST_P(ReadyAheadRiskTest, TheRiskGameOpensAsAlreadyDrawn)
{
    openAtRest(GetParam().name);
    nextSpin(991, {{"winall", 45}, {"winLines", QJsonArray{QJsonObject{{"line", 1}, {"win", 45}}}}, {"card", 20}});
    tap("start");
    framesUntil([this] { return takeOrRisk(); });
    tap(GetParam().riskButton);
    frame();
    ASSERT_TRUE(find("game_double"));
    EXPECT_LT(shareMade(), 1.0 / 40) << "more than the message, the figures and the dealer's card";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

class ReadyAheadSuperBonusTest : public ReadyAheadTest {};

// Its screen was drawn while the bonus that was won whole came to its end.
TEST_P(ReadyAheadSuperBonusTest, TheFrameThatOpensTheSuperBonusMakesNoRaster)
{
    enterSuperBonus(GetParam());
    EXPECT_EQ(compositor.rastersMade(), 0);
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// The blast turns and swells anew on each of its frames: its first was drawn while the pick was answered, and each next
// one while the one before showed.
TEST_F(ReadyAheadTest, EachFrameOfTolvareksBlastWasMadeWhileTheOneBeforeShowed)
{
    enterSuperBonus(tolvarek);
    framesUntil([this] { return enabledButtons().contains("line1"); });
    // The win is counted into the credit meanwhile, in new figures at each tick, which are no part of it.
    clip("super_bonus.bonusWonTxt").hide();
    clip("super_bonus.credits").hide();
    server.reply("startSuperBonusGame", {{"win", 0}});
    server.delay("startSuperBonusGame", 100ms);
    tap("line1");
    const Clip& blast = clip("super_bonus.line1.boom");
    EXPECT_EQ(framesUntil([&] { return blast.currentFrame() == 2; }), 0) << "its first frame, the second of the clip";
    int made = 0;
    while (blast.currentFrame() < blast.totalFrames()) {
        frame();
        made += compositor.rastersMade();
    }
    EXPECT_EQ(made, 0) << "the frames after it";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// In the demo, the cashier's overlay was drawn while the question whether to play for real money was read, and its
// window while the mode switched.
TEST_F(ReadyAheadTest, TheCashierOpensAsAlreadyDrawnWhenRealMoneyIsChosen)
{
    openAtRest("Tolvarek");
    spinInFrames(); // so that the buttons that the cashier disables have been drawn as they look then
    tap("cash");
    for (int reading = 0; reading < 3; ++reading)
        frame();
    answer("ДА");
    frame();
    ASSERT_TRUE(find("switchMode"));
    EXPECT_EQ(compositor.rastersMade(), 0) << "the overlay";

    framesUntil([this] { return find("kassa"); });
    EXPECT_LT(shareMade(), 1.0 / 40) << "more than the credit and the jackpot of real money";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

// While real money is played, the cashier's window was drawn while the reels waited, and the overlay that switches
// back to the demo while the window showed.
TEST_F(ReadyAheadTest, TheCashierOpensAsAlreadyDrawnWhileRealMoneyIsPlayed)
{
    const QJsonObject realMoney{{"mode", true}};
    openAtRest("Tolvarek", realMoney);
    spinInFrames(realMoney); // each answer tells the mode anew
    tap("cash");
    frame();
    ASSERT_TRUE(find("kassa"));
    EXPECT_EQ(compositor.rastersMade(), 0) << "the window";

    frame();
    tap("kassa.backDemo");
    frame();
    ASSERT_TRUE(find("switchMode"));
    EXPECT_EQ(compositor.rastersMade(), 0) << "the overlay";
    EXPECT_EQ(compositor.picture(), snapshot(context.stage, window));
}

const auto nameOf = [](const testing::TestParamInfo<Game>& game) { return std::string(game.param.name); };
INSTANTIATE_TEST_SUITE_P(, ReadyAheadTest, testing::Values(tolvarek, mirvendel, brasmolt, quenvisk), nameOf);
INSTANTIATE_TEST_SUITE_P(, ReadyAheadRiskTest, testing::Values(tolvarek, brasmolt, quenvisk), nameOf);
INSTANTIATE_TEST_SUITE_P(, ReadyAheadSuperBonusTest, testing::Values(tolvarek, mirvendel), nameOf);

} // namespace
} // namespace slot::test
