#include "stage/Art.h"
#include "support/GameTest.h"

#include <QThreadPool>

namespace slot::test {
namespace {

/// The pixels that differ by more than the rounding at a raster's edge.
int differences(const QImage& one, const QImage& other)
{
    constexpr int tolerance = 24;
    int count = 0;
    for (int y = 0; y < one.height(); ++y) {
        const std::span a(one.constScanLine(y), one.bytesPerLine());
        const auto near = [](int p, int q) { return std::abs(p - q) <= tolerance; };
        count += std::transform_reduce(a.begin(), a.end(), other.constScanLine(y), 0, std::plus(), std::not_fn(near));
    }
    return count;
}

class CompositorTest : public GameTest {
protected:
    static constexpr QSize window{651, 350};

    /// Draws frame after frame, and now and then holds the result against a picture made from nothing.
    void watch(Duration span)
    {
        for (const Duration end = clock.now() + span; clock.now() < end;) {
            for (int frame = 0; frame < 7; ++frame) {
                advance(50ms);
                compositor.draw(window);
            }
            ASSERT_EQ(differences(compositor.picture(), snapshot(context.stage, window)), 0) << clock.now().count();
        }
    }

    Compositor compositor{context.stage};
};

TEST_F(CompositorTest, DrawingOnlyTheChangesLeavesNothingStale)
{
    start();
    context.stage.press({400, 400});
    context.stage.move({400, 300});
    watch(300ms);
    context.stage.release({400, 300});
    advance(2s);

    tapTile("Brasmolt");
    watch(1200ms);
    nextSpin(985);
    tap("start");
    watch(2500ms);
    tap("help");
    watch(300ms);
    tap("start");
    leaveGame();
    watch(300ms);
}

TEST_F(CompositorTest, FollowsTheWindowToAnySize)
{
    open("Quenvisk");
    for (const QSize size : {QSize(1000, 700), window, QSize(1, 1), QSize(300, 500)}) {
        EXPECT_EQ(compositor.draw(size), QRect({}, size));
        EXPECT_EQ(differences(compositor.picture(), snapshot(context.stage, size)), 0);
    }
}

TEST_F(CompositorTest, WhatMovesBehindASolidLayerNeverShowsNorIsDrawnAgain)
{
    open("Tolvarek");
    tap("help");
    compositor.draw(window);
    const QRect help(100, 40, 450, 270);
    const QImage before = compositor.picture().copy(help);
    // The prisoner swings his hammer meanwhile.
    for (const Duration end = clock.now() + 2500ms; clock.now() < end;) {
        advance(Clock::framePeriod);
        EXPECT_FALSE(compositor.draw(window).intersects(help)) << clock.now().count();
    }
    EXPECT_EQ(compositor.picture().copy(help), before);
    EXPECT_EQ(differences(compositor.picture(), snapshot(context.stage, window)), 0);
}

// What a dissolving loading screen uncovers is copied from a picture of the game under it, composed once, by bands of
// slats and by squares.
TEST_F(CompositorTest, ADissolvingScreenUncoversTheScreenUnderItAsItIs)
{
    start();
    for (const char* game : {"Quenvisk", "Tolvarek"}) {
        tapTile(game);
        advanceUntil([this] { return find("loadingApp") && shows("game_reel"); });
        std::size_t mostUnderBase = 0;
        while (find("loadingApp")) {
            advance(Clock::framePeriod);
            compositor.draw(window);
            QThreadPool::globalInstance()->waitForDone(); // so that the next frame finds the base composed
            mostUnderBase = std::max(mostUnderBase, compositor.layersUnderBase());
            ASSERT_EQ(differences(compositor.picture(), snapshot(context.stage, window)), 0) << game;
        }
        EXPECT_GT(mostUnderBase, 100U) << game;
        leaveGame();
    }
}

TEST_F(CompositorTest, AStillStageDrawsNothingAndANewSumOnlyItsField)
{
    start();
    EXPECT_EQ(compositor.draw(window), QRect({}, window));
    advance(10s);
    EXPECT_TRUE(compositor.draw(window).isEmpty());

    push.say({{"type", "balance"}, {"credit", 12345}});
    const QRect changed = compositor.draw(window).boundingRect();
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(QRect(80, 315, 190, 35).contains(changed));
}

// The lower half of the wheel turns behind the front of the machine, which hides it whole.
TEST_F(CompositorTest, ATurningPictureIsDrawnAgainOnlyWhereItShows)
{
    constexpr QSize wide{1302, 730}; // which stretches the stage more across than down, as most screens do
    open("Quenvisk");
    spinToBonus(991, 8);
    advanceUntil([this] { return enabledButtons().contains("line1"); });
    compositor.draw(wide);
    server.reply("startBonusGame", {{"state", 1}, {"xBet", 5}});
    tap("line1");
    const Clip& wheel = *find("game_bonus.bonus_rotate");
    while (!wheel.transform().isRotating()) {
        advance(Clock::framePeriod);
        compositor.draw(wide);
    }
    QThreadPool::globalInstance()->waitForDone(); // until it has seen what hides the wheel

    for (int frame = 0; frame < 10; ++frame) {
        advance(Clock::framePeriod);
        const QRect drawn = compositor.draw(wide).boundingRect();
        ASSERT_TRUE(wheel.transform().isRotating());
        EXPECT_FALSE(drawn.isEmpty());
        EXPECT_LT(drawn.bottom(), wide.height() * 3 / 5) << "nothing from the bar across the machine down";
    }
    EXPECT_EQ(differences(compositor.picture(), snapshot(context.stage, wide)), 0);
}

// The window can close while the lobby is composed ahead, and the program then lets go of the compositor, the stage and
// the library in turn: nothing on the pool may draw from the library's pictures after that.
TEST(ComposingAhead, EndsBeforeWhatItDrawsFromGoes)
{
    QByteArray slow = R"(<g id="slow">)";
    for (int disc = 0; disc < 300; ++disc)
        slow += QString(R"(<circle cx="%1" cy="%2" r="400" fill="#%3" fill-opacity="0.2"/>)")
                    .arg(disc * 37 % 868)
                    .arg(disc * 53 % 584)
                    .arg(disc * 0x10305 % 0xffffff, 6, 16, QChar('0'))
                    .toLatin1();
    const Art art(R"(<clip class="Screen"><picture src="art#slow"/></clip>)", slow + "</g>");
    auto library = std::make_unique<Library>(art.root());
    VirtualClock clock;
    auto stage = std::make_unique<Stage>(clock, *library);
    Clip& screen = stage->root().add("Screen");
    screen.hide();
    Handle rehearsed = stage->rehearseScreen(screen);
    auto compositor = std::make_unique<Compositor>(*stage);

    compositor->draw({1920, 1080}); // the picture is drawn by the job that composes the screen
    compositor.reset();
    rehearsed.reset();
    stage.reset();
    library.reset();
    QThreadPool::globalInstance()->waitForDone(); // what still drew would read freed pictures meanwhile
}

} // namespace
} // namespace slot::test
