#include "stage/Animation.h"
#include "support/GameTest.h"

namespace slot::test {
namespace {

struct Bonus {
    const char* game;
    int symbol;
};

class ReadyAheadTest : public GameTest, public testing::WithParamInterface<Bonus> {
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

    static constexpr QSize window{1302, 876};
    Compositor compositor{context.stage};
};

// Its pictures were made in the background while the reels stopped, so that the frame only copies them.
TEST_P(ReadyAheadTest, TheFrameThatOpensABonusMakesNoRaster)
{
    const auto [game, symbol] = GetParam();
    open(game);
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
    const auto press = [this](const QString& button) {
        framesUntil([&] { return enabledButtons().contains(button); });
        tap(button);
    };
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

// Its backdrop, a picture of the whole stage, was drawn while the lobby showed.
TEST_P(ReadyAheadTest, TheFrameThatOpensAGameDrawsNoBackdropForItsLoadingScreen)
{
    start();
    for (int shown = 0; shown < 3; ++shown)
        frame();
    server.delay("initGame", 1s); // so that the game does not yet fade in over it
    tapTile(GetParam().game);
    frame();
    ASSERT_TRUE(find("loadingApp"));

    Compositor fromNothing(context.stage);
    fromNothing.draw(window);
    EXPECT_GE(fromNothing.pixelsMade() - compositor.pixelsMade(), window.width() * window.height());
    EXPECT_EQ(compositor.picture(), fromNothing.picture()) << "looks the same as ever";
}

INSTANTIATE_TEST_SUITE_P(, ReadyAheadTest,
                         testing::Values(Bonus{"Tolvarek", 7}, Bonus{"Mirvendel", 7}, Bonus{"Brasmolt", 8},
                                         Bonus{"Quenvisk", 8}),
                         [](const auto& bonus) { return std::string(bonus.param.game); });

} // namespace
} // namespace slot::test
