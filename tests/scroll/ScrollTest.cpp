/*
 * Drives a ScrollController through scripted presses, drags and flings on a simulated stage and
 * checks where the list stands after each frame. attach() builds the list and its controller;
 * press(), drag() and release() share the finger's position, and time passes when a test advances
 * the virtual clock. settle() runs that clock until no timer is pending and returns the path, so
 * friction, springs and animations can be checked frame by frame.
 */
#include "scroll/ScrollController.h"

#include "stage/Stage.h"

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::ElementsAre;

constexpr Duration frame = Clock::framePeriod;
constexpr ScrollController::Options verticalOnly{
    .horizontalScrollingEnabled = false, .displayVerticalScrollbar = false, .displayHorizontalScrollbar = false};

/// A list under a window of the stage's size, 868 by 584.
class ScrollTest : public testing::Test {
protected:
    static Library& library()
    {
        static Library packed(Library::packed());
        return packed;
    }

    /// An empty clip gets its size from a mask.
    static Clip& addBlock(Clip& parent, QSizeF size)
    {
        Clip& block = parent.add({});
        block.setMask({{}, size});
        block.setHitArea({{}, size});
        return block;
    }

    void attach(QSizeF size, const ScrollController::Options& options = verticalOnly)
    {
        tile = &addBlock(list, size);
        scroll.emplace(list, stage.root(), options, Stage::area, Stage::area.toRect());
    }

    // The position is stored as well, so that a later drag or release goes on from here.
    void press(QPointF point) { stage.press(finger = point); }
    void release() { stage.release(finger); }

    /// Moves the finger by that much before each frame.
    void drag(QPointF step, int frames = 1)
    {
        while (frames-- > 0) {
            stage.move(finger += step);
            clock.advance(frame);
        }
    }

    /// Lets go at 2 pixels a millisecond, 128 further down the list.
    void fling()
    {
        // A frame lasts 16 milliseconds, so 32 pixels a frame are 2 a millisecond, and four frames
        // make the 128. The release follows with no still frame between, which would lower the
        // speed.
        press({400, 500});
        drag({0, -32}, 4);
        release();
    }

    /// The position after each frame, until nothing is left to run.
    std::vector<double> settle()
    {
        std::vector<double> path;
        // A list that never came to rest would loop for ever, so it gives up after 1000 frames and
        // the check below fails.
        while (clock.pendingTimers() > 0 && path.size() < 1000) {
            clock.advance(frame);
            path.push_back(y());
        }
        EXPECT_EQ(clock.pendingTimers(), 0);
        return path;
    }

    /// What the list shows at its corner.
    QPointF shown() const { return list.fromStage(list.position()); }
    double y() const { return shown().y(); }
    // The middle of the stage lies on the tile, so any other hit means that presses are being kept
    // from it.
    bool pressable() { return &stage.clipAt({400, 300}) == tile; }

    // The order of these members matters: the stage needs the clock, the list lives in the stage,
    // and the controller, declared last, is destroyed first, while its clips still exist.
    VirtualClock clock;
    Stage stage{clock, library()};
    Clip& list = stage.root().add({});
    Clip* tile = nullptr;
    QPointF finger;
    std::optional<ScrollController> scroll;
};

TEST_F(ScrollTest, TheListFollowsTheFingerByWholePixelsAtMostFourAMillisecondAndNeverSideways)
{
    attach({2000, 3000});
    int changes = 0;
    const Handle counting = scroll->scrollPositionChange.listen([&] { ++changes; });
    press({400, 500});
    drag({-50, -20});
    EXPECT_EQ(shown(), QPointF(0, 20));
    // 20.9 is cut to 20, and as the list has not moved, no change is signalled.
    drag({0, -0.9});
    EXPECT_EQ(y(), 20);
    // One frame allows 4 * 16 = 64 of the 300 pixels, so 20 becomes 84.
    drag({0, -300});
    EXPECT_EQ(y(), 84);
    EXPECT_EQ(changes, 2);
}

TEST_F(ScrollTest, AFlingSlowsByFrictionAndStopsDeadBelowHalfAPixelAMillisecond)
{
    attach({868, 3000});
    fling();
    // Four frames that each halve the gap to 2 give 1, 1.5, 1.75 and 1.875.
    EXPECT_EQ(scroll->speed().y(), 1.875);

    double last = 128;
    double step = 32;
    for (const double position : settle()) {
        // The divisor is 1.024 a frame, so the first step after the release is 32 / 1.024 = 31.25.
        step /= 1 + 0.0015 * 16;
        ASSERT_NEAR(position - std::exchange(last, position), step, 1e-6);
    }
    // The smoothed speed lags a little behind the steps.
    EXPECT_NEAR(step, 7.7, 0.1);
}

TEST_F(ScrollTest, NothingCanBePressedWhileTheListFliesAndAPressCatchesIt)
{
    attach({868, 3000});
    fling();
    clock.advance(5 * frame);
    EXPECT_FALSE(pressable());

    const double caught = y();
    press({400, 300});
    clock.advance(3 * frame);
    release();
    settle();
    EXPECT_EQ(y(), caught);
    EXPECT_TRUE(pressable());
}

TEST_F(ScrollTest, APressAndReleaseWithinOneFrameStopsTheListOrMovesItOnce)
{
    attach({868, 3000});
    fling();
    // The extra millisecond puts the press between two frames, and no frame runs before the
    // release.
    clock.advance(frame + 1ms);
    const double caught = y();
    press({400, 300});
    release();
    settle();
    EXPECT_EQ(y(), caught);

    press({400, 300});
    stage.move({400, 295});
    clock.advance(1ms);
    // The 5 pixels of the move count by the time this returns. The sixth, known only from the
    // release, does not, and the frames of the next second must not add the 5 again.
    stage.release({400, 294});
    EXPECT_NEAR(y(), caught + 5, 1e-6);
    clock.advance(1s);
    EXPECT_NEAR(y(), caught + 5, 1e-6);
}

TEST_F(ScrollTest, PastEitherEndTheListGivesATenthAndSpringsBackExactlyOntoIt)
{
    struct Case {
        int height;
        double end;
        double outward;
    };
    attach({868, 584});
    // The far end is 1584 - 584 = 1000. A list of 300 is shorter than the window, so both its ends
    // are 0.
    for (const Case& test : {Case{1584, 0, -1}, Case{1584, 1000, 1}, Case{300, 0, -1}, Case{300, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << test.height << ' ' << test.outward);
        scroll->setContentRect({0, 0, 868, test.height});
        scroll->scrollTo({0, test.end}, false);
        press({400, 300});
        clock.advance(frame);
        drag({0, -40 * test.outward}, 2);
        // The first 40 pixels start on the end and count in full; the next 40 are past it and give
        // a tenth: 40 + 4 = 44.
        EXPECT_NEAR(y(), test.end + 44 * test.outward, 1e-6);

        clock.advance(frame);
        release();
        EXPECT_NEAR(settle().front(), test.end + 36.6831 * test.outward, 1e-4);
        EXPECT_EQ(y(), test.end);
    }
}

TEST_F(ScrollTest, AFlingPassesTheEndOfTheBoxAroundTheWholeStageAndComesBack)
{
    // Even hidden, this block counts. The box is 884 whole pixels high, so the end is 884 - 584 =
    // 300, where the list's own 600 would give 16.
    addBlock(stage.root(), {10, 884.9}).hide();
    attach({868, 600});
    fling();
    EXPECT_GT(std::ranges::max(settle()), 300);
    EXPECT_EQ(y(), 300);
    EXPECT_TRUE(pressable());
}

TEST_F(ScrollTest, TheLeastMoveIsADragUntil20MillisecondsAfterTheRelease)
{
    attach({868, 3000});
    press({400, 300});
    clock.advance(frame);
    EXPECT_FALSE(scroll->scrolling());
    // Sideways scrolling is off, yet one pixel that way makes it a drag, which resting for a frame
    // did not.
    drag({1, 0});
    release();
    clock.advance(19ms);
    EXPECT_TRUE(scroll->scrolling());
    clock.advance(1ms);
    EXPECT_FALSE(scroll->scrolling());
}

TEST_F(ScrollTest, AFingerThatLeavesTheContainerHasLetGo)
{
    attach({868, 3000});
    press({860, 300});
    // 865 is still inside the container's width of 868; the next step reaches 870 and ends the
    // touch.
    drag({5, 0});
    EXPECT_TRUE(scroll->touchingScreen());
    drag({5, 0});
    EXPECT_FALSE(scroll->touchingScreen());
    drag({-50, -50});
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollTest, AScaledContentInAContainerOfItsOwnLeavesTheRestOfTheStageAlone)
{
    Clip& outsider = addBlock(stage.root(), {50, 50});
    Clip& container = stage.root().add({});
    container.moveTo({100, 100});
    Clip& content = container.add({});
    content.setScale(2);
    addBlock(content, {500, 400});
    // The content rect is left empty, so it is measured, in the content's own units: 500 by 400,
    // not the 1000 by 800 seen on the stage. The window of 400 by 300 becomes 200 by 150 likewise.
    scroll.emplace(content, container, ScrollController::Options(), QRectF(0, 0, 400, 300), QRect(), 2);
    EXPECT_EQ(scroll->contentRect(), QRectF(0, 0, 500, 400));
    EXPECT_EQ(content.bounds(), QRectF(0, 0, 200, 150));
    EXPECT_EQ(container["verticalBar"].toStage({10, 100}), QPointF(498, 300));

    press({20, 20});
    EXPECT_FALSE(scroll->touchingScreen());
    release();
    press({400, 350});
    // At scale 2 the finger's 80 by 40 are 40 by 20 of content, within the limit of 64 a frame.
    drag({-80, -40});
    EXPECT_EQ(scroll->scrollPosition(), QPointF(40, 20));
    EXPECT_EQ(&stage.clipAt({200, 200}), &container);
    EXPECT_EQ(&stage.clipAt({20, 20}), &outsider);
    // Letting go outside the container must end the touch too; release() would do so at the
    // finger's last place, inside.
    stage.release({20, 20});
    EXPECT_FALSE(scroll->touchingScreen());
}

TEST_F(ScrollTest, ABarShowsThePlaceShrinksPastAnEndAndFadesAfterTheStop)
{
    attach({868, 1168}, {});
    EXPECT_EQ(stage.root().find("horizontalBar"), nullptr);
    Clip& bar = stage.root()["verticalBar"];
    const auto span = [&] { return QLineF(bar.toStage({}), bar["tail"].toStage({})); };
    scroll->scrollToBottom(false);
    // The bar is 584 * 584 / 1168 = 292 long and at the bottom reaches from 292 to 584. Being 40
    // past the end, as below, takes 40 off it.
    EXPECT_EQ(span(), QLineF(856, 292, 856, 584));
    EXPECT_FALSE(bar.visible());

    press({400, 300});
    drag({0, -40});
    EXPECT_EQ(span(), QLineF(856, 332, 856, 584));
    release();
    // The exact comparison can end this loop because the spring lands on the end itself; an empty
    // drag just lets a frame pass.
    while (y() != 584)
        drag({});
    clock.advance(250ms + 3 * frame);
    EXPECT_TRUE(bar.visible());
    clock.advance(2 * frame);
    EXPECT_FALSE(bar.visible());
}

TEST_F(ScrollTest, PagingSnapsToTheNearestPageOrTheNextOnAFlickAndIgnoresPressesMeanwhile)
{
    attach({868, 3 * 584});
    scroll->options.pagingEnabled = true;
    std::vector<int> pages;
    const Handle noting = scroll->pageChange.listen([&](QPoint page) { pages.push_back(page.y()); });

    struct Case {
        double step;
        int frames;
        double rests;
    };
    // Each case starts on the page where the last one came to rest. 50 slow pixels fall short of
    // half a page, 292, and 300 pass it. At 32 a frame it is a flick, which turns the page after
    // 64 pixels but cannot pass the last one.
    for (const Case& test :
         {Case{5, 10, 0}, Case{5, 60, 584}, Case{32, 2, 1168}, Case{32, 1, 1168}, Case{-32, 2, 584}}) {
        SCOPED_TRACE(testing::Message() << test.step << " by " << test.frames);
        press({400, 400});
        clock.advance(frame);
        drag({0, -test.step}, test.frames);
        release();
        press({400, 400});
        EXPECT_FALSE(scroll->touchingScreen());
        release();
        settle();
        EXPECT_EQ(y(), test.rests);
    }
    // Two of the five cases end on the page they began on and signal nothing.
    EXPECT_THAT(pages, ElementsAre(1, 2, 1));
}

TEST_F(ScrollTest, AnAnimatedScrollTakes150MillisecondsAtMostEightPixelsEachAndStopsOnAnEnd)
{
    attach({868, 3584});
    scroll->scrollTo({0, 300}, true);
    // 300 pixels in 150 milliseconds are 2 a millisecond, or 32 a frame; the last step is cut to
    // 12.
    EXPECT_THAT(settle(), ElementsAre(32, 64, 96, 128, 160, 192, 224, 256, 288, 300));
    // The 8700 pixels would need 58 a millisecond, so the limit of 8 applies, 128 a frame, and the
    // list stops at 3584 - 584 = 3000.
    scroll->scrollTo({0, 9000}, true);
    const auto path = settle();
    EXPECT_EQ(path.front(), 300 + 128);
    EXPECT_EQ(std::ranges::max(path), 3000);
    EXPECT_EQ(y(), 3000);
}

TEST_F(ScrollTest, EachEndIsReachedWithoutMovingTheOtherAxis)
{
    attach({868, 584});
    scroll->setContentRect({10, 20, 968, 784});
    using Move = void (ScrollController::*)(bool);
    // The order matters: each move starts from the corner before it, so a change on the wrong axis
    // would show. The far corner is 10 + 968 - 868 = 110 across and 20 + 784 - 584 = 220 down.
    for (const auto& [move, corner] :
         std::vector<std::pair<Move, QPointF>>{{&ScrollController::scrollToOrigin, {10, 20}},
                                               {&ScrollController::scrollToBottom, {10, 220}},
                                               {&ScrollController::scrollToRight, {110, 220}},
                                               {&ScrollController::scrollToTop, {110, 20}},
                                               {&ScrollController::scrollToLeft, {10, 20}}}) {
        (*scroll.*move)(false);
        EXPECT_EQ(shown(), corner);
    }
}

TEST_F(ScrollTest, APausedScrollerIgnoresPressesAndADetachedOneGivesThemBack)
{
    attach({868, 3000});
    scroll->pauseScrolling();
    fling();
    EXPECT_EQ(y(), 0);
    scroll->resumeScrolling();
    fling();
    EXPECT_EQ(y(), 128);

    // The controller goes in the middle of a fling, and must take its timer with it.
    scroll.reset();
    EXPECT_TRUE(pressable());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
} // namespace slot::test
