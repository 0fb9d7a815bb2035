/*
 * Exercises the clip stage from parsed descriptions down to painted pixels, on a virtual clock
 * that the tests advance by hand. The fixture builds a library from the description below; tests
 * add clips by class name, drive them with gestures or clock steps, and read back positions,
 * frames, pixels or two logs. Listeners append to one shared string, which a gesture returns and
 * empties. Scripts run in the scope and log the time at which they finish.
 */
#include "stage/Compositor.h"

#include "core/Scope.h"
#include "stage/Animation.h"
#include "stage/Art.h"
#include "stage/Slider.h"

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The numbers expected by the tests follow from this text. Film's arm goes from x 10 on frame 1 to
// 30 on frame 3 and back on frame 5; Panel has a gap from x 100 to 200 that no child covers.
constexpr auto clips = R"(
<clip class="Square" size="100 100" hit="0 0 100 100"><picture src="art#red"/></clip>
<clip class="Panel" hit="0 0 400 200">
  <clip name="left" base="Square"/>
  <clip name="right" base="Square" x="200"/>
  <picture name="glass" src="art#red"/>
</clip>
<clip class="Film" frames="5" fps="10" labels="open=2 shut=5">
  <group name="body">
    <clip name="arm" x="10"/>
    <clip name="open" on="2-3" frames="3"/>
  </group>
  <text name="caption" box="0 0 50 20">one</text>
  <key frame="3">arm x=30; caption text='two words'</key>
  <key frame="5" from="rest" ease="in"/>
</clip>
<clip class="Loop" base="Film" loop="1" autoplay="1"><set name="arm" y="7"/></clip>
<clip class="Slider" x="100" size="100 100" hit="0 0 100 100" slider="1000 6000 500 2000">
  <clip name="fill" base="Square"/>
  <clip name="thumb"/>
</clip>)";

class StageTest : public testing::Test {
protected:
    Clip& add(const QString& className) { return stage.root().add(className, className); }

    void listen(Clip& clip)
    {
        // The position in this list is cast to Pointer, so the order must match the enumerators.
        const std::array names{"press", "move", "release", "outside", "tap"};
        for (int event = 0; const std::string name : names)
            scope.keep(clip.on(Pointer(event++),
                               [this, line = clip.name().toStdString() + ':' + name + ' '] { heard += line; }));
    }

    std::string gesture(QPointF from, QPointF to)
    {
        stage.press(from);
        stage.move(to);
        stage.release(to);
        return QString::fromStdString(std::exchange(heard, {})).trimmed().toStdString();
    }

    std::string nameAt(QPointF point) { return stage.clipAt(point).name().toStdString(); }

    // Collects the pixels whose red is above half. Nothing beyond 300 by 200 is seen, so expected
    // regions must fit in that.
    QRegion painted()
    {
        const QImage image = snapshot(stage, {300, 200}, {0, 0, 300, 200});
        QRegion region;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 127)
                    region += QRect(x, y, 1, 1);
        return region;
    }

    static int areaOf(const QRegion& region)
    {
        int area = 0;
        for (const QRect& rect : region)
            area += rect.width() * rect.height();
        return area;
    }

    // A script destroyed while it waits here never reaches the second line, so an entry in the log
    // proves that it ran to its end.
    Script thenNoteTheEnd(Script script)
    {
        co_await script;
        ends.push_back(clock.now().count());
    }

    Art art{clips};
    Library library{art.root()};
    VirtualClock clock;
    Stage stage{clock, library};
    std::string heard;
    std::vector<std::int64_t> ends;
    // Declared last and so destroyed first, while the stage, the clock and the logs that its
    // scripts and listeners use still exist.
    Scope scope{clock};
};

TEST_F(StageTest, ChildrenAreFoundThroughGroupsAndByPathAndABaseCanBeAltered)
{
    add("Film");
    add("Loop");
    EXPECT_EQ(stage.root()["Film.arm"].position(), QPointF(10, 0));
    EXPECT_EQ(stage.root()["Loop.body.arm"].position(), QPointF(10, 7));
    // The search does not descend into other clips. It answers null where the index operator
    // throws.
    EXPECT_EQ(stage.root().find("arm"), nullptr);
    EXPECT_THROW(stage.root()["Film.leg"], AssetError);
}

TEST_F(StageTest, AFrameLooksTheSameFromWhereverItIsReached)
{
    struct Case {
        int asked;
        int frame;
        double armX;
        bool open;
        std::string caption;
    };
    Clip& film = add("Film");
    film["arm"].setY(99);
    // The jumps go both ways, so anything left over from the frame before would show. Frame 4 is
    // halfway from 30 back to 10 with ease in: 30 - 20 * 0.25 = 25. Text does not blend, and 9 and
    // 0 are clamped to frames 5 and 1.
    for (const Case& test :
         {Case{4, 4, 25, false, "two words"}, Case{2, 2, 20, true, "one"}, Case{9, 5, 10, false, "one"},
          Case{3, 3, 30, true, "two words"}, Case{0, 1, 10, false, "one"}}) {
        SCOPED_TRACE(test.asked);
        film.gotoAndStop(test.asked);
        EXPECT_EQ(film.currentFrame(), test.frame);
        EXPECT_EQ(film["arm"].position(), QPointF(test.armX, 99));
        EXPECT_EQ(film["open"].visible(), test.open);
        EXPECT_EQ(film["caption"].text().toStdString(), test.caption);
    }
}

TEST_F(StageTest, ALabelNamesAFrameAndTheChildThatPlaysOnIt)
{
    Clip& film = add("Film");
    film.gotoAndStop("shut");
    // An unknown label leaves the clip on the frame it had.
    film.gotoAndStop("unknown");
    EXPECT_EQ(film.currentFrame(), 5);

    playLabelled(film, "open");
    clock.advance(1s);
    EXPECT_EQ(film.currentFrame(), 2);
    EXPECT_EQ(film["open"].currentFrame(), 3);
}

TEST_F(StageTest, AClipPlaysAtItsRateToItsEndOrRoundAndRound)
{
    Clip& film = add("Film");
    Clip& loop = add("Loop");
    int scripts = 0;
    scope.keep(loop.onFrame(2, [&] { ++scripts; }));
    film.play();

    std::vector<std::pair<int, int>> seen;
    for (int step = 0; step < 6; ++step) {
        clock.advance(100ms);
        seen.emplace_back(film.currentFrame(), loop.currentFrame());
    }
    // Each step is one frame. Film rests on 5, while Loop wraps to 1 and comes to frame 2 again,
    // which makes the second script call.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {5, 1}, {5, 2}}));
    EXPECT_EQ(scripts, 2);
    EXPECT_FALSE(film.playing());

    loop.stop();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StageTest, AFrameScriptMayStopOrDestroyItsClip)
{
    Clip& stopped = add("Loop");
    auto doomed = stage.root().open("Loop", "doomed");
    scope.keep(stopped.onFrame(3, [&] { stopped.stop(); }));
    // Destroys the clip inside its own frame callback, so the code that called the script must not
    // touch the clip afterwards.
    scope.keep(doomed->onFrame(3, [&] { doomed.reset(); }));
    clock.advance(1s);
    EXPECT_EQ(stopped.currentFrame(), 3);
    EXPECT_EQ(stage.root().find("doomed"), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StageTest, PointerEventsBubbleAndATapGoesOnlyToWhatHoldsBothItsEnds)
{
    Clip& panel = add("Panel");
    for (Clip* clip : {&panel, &panel["left"], &panel["right"]})
        listen(*clip);

    EXPECT_EQ(gesture({50, 50}, {50, 50}), "left:press Panel:press left:release Panel:release left:tap Panel:tap");
    // The pressed clip hears the move even though the pointer is now over right. The release goes
    // to what lies under it; left does not contain that point and hears outside, while Panel
    // contains both ends and gets the tap.
    EXPECT_EQ(gesture({50, 50}, {250, 50}),
              "left:press Panel:press left:move Panel:move right:release Panel:release left:outside Panel:tap");
    EXPECT_EQ(gesture({50, 50}, {-5, 50}), "left:press Panel:press left:move Panel:move left:outside Panel:outside");
    EXPECT_EQ(gesture({500, 50}, {250, 50}), "right:release Panel:release");
}

TEST_F(StageTest, APressReachesTheTopmostShownClipWithAHitArea)
{
    Clip& panel = add("Panel");
    // The glass picture covers this point too, but it has no hit area.
    EXPECT_EQ(nameAt({50, 50}), "left");
    EXPECT_EQ(nameAt({150, 50}), "Panel");

    panel["right"].moveTo({60, 0});
    // The turn maps local (x, y) to (60 - y, x), so right now covers x -40 to 60: it takes 50 from
    // left, but not 70.
    panel["right"].setRotation(90);
    EXPECT_EQ(nameAt({50, 50}), "right");
    EXPECT_EQ(nameAt({70, 50}), "left");

    panel["right"].hide();
    EXPECT_EQ(nameAt({50, 50}), "left");
    panel.setChildrenTakePresses(false);
    EXPECT_EQ(nameAt({50, 50}), "Panel");
    panel.hide();
    EXPECT_EQ(&stage.clipAt({50, 50}), &stage.root());
}

TEST_F(StageTest, AClipDestroyedByItsOwnPressHearsNoMoreAndTapsNothingBelow)
{
    listen(add("Square"));
    auto panel = stage.root().open("Panel", "Panel");
    // The child hears the press first, so Panel is gone before the press can bubble to it. Square
    // is not pressed in its place and hears the release without a tap.
    scope.keep((*panel)["left"].on(Pointer::press, [&] { panel.reset(); }));
    listen(*panel);
    EXPECT_EQ(gesture({50, 50}, {60, 50}), "Square:release");
}

TEST_F(StageTest, AListenerMayEndThePressThatItHears)
{
    Clip& panel = add("Panel");
    listen(panel);
    // Ends the press off the panel while it is still being delivered; the release that follows in
    // the gesture has no press to complete.
    scope.keep(panel["left"].on(Pointer::press, [this] { stage.release({-1, 0}); }));
    EXPECT_THAT(gesture({50, 50}, {50, 50}), testing::Not(testing::HasSubstr("tap")));
}

TEST_F(StageTest, AClipThatOutlivesItsParentLeavesTheStage)
{
    auto parent = stage.root().open({}, "parent");
    const auto child = parent->open("Square", "child");
    EXPECT_EQ(painted(), QRegion(0, 0, 100, 100));
    parent.reset();
    EXPECT_EQ(painted(), QRegion());
}

TEST_F(StageTest, NothingOutsideAMaskOrAScrollWindowIsDrawnOrPressed)
{
    Clip& panel = add("Panel");
    panel.moveTo({10, 20});
    // Given in Panel's own coordinates, so it begins at stage x 60. Left ends at stage x 110,
    // which leaves 50 of the 100 columns painted.
    panel.setMask({50, 0, 100, 40});
    EXPECT_EQ(painted(), QRegion(60, 20, 50, 40));
    EXPECT_EQ(nameAt({65, 25}), "left");
    EXPECT_EQ(nameAt({55, 25}), "");

    // The window's corner moves to Panel's position and the mask no longer applies. Right begins
    // 20 into the window and reaches 30 down, hence x 30 to 70 and y 20 to 50.
    panel.setScrollRect({180, 70, 60, 60});
    EXPECT_EQ(painted(), QRegion(30, 20, 40, 30));
    EXPECT_EQ(nameAt({35, 25}), "right");
    EXPECT_EQ(nameAt({75, 25}), "");
}

TEST_F(StageTest, AFrameTableShowsEachEntryOnePeriodAfterTheLast)
{
    // Unrolls to 5 5 2 3 1. The first entry also waits one period, so the fifth comes at 250 ms.
    static constexpr FrameTable table{hold(5, 2), range(2, 3), 1};
    Clip& film = add("Film");
    const Tick note = [&](int tick) {
        heard += QString("%1:%2@%3 ").arg(tick).arg(film.currentFrame()).arg(clock.now().count()).toStdString();
    };
    scope.run(thenNoteTheEnd(frames(film, table, 50ms, note)));
    clock.advance(1s);
    EXPECT_EQ(heard, "1:5@50 2:5@100 3:2@150 4:3@200 5:1@250 ");
    EXPECT_THAT(ends, ElementsAre(250));
}

TEST_F(StageTest, ATweenFollowsItsEasingAndEndsExactlyOnTimeAndPlace)
{
    struct Case {
        const char* name;
        std::function<Script(Clip&)> tween;
        double afterTwoFifths;
    };
    // At 80 of 200 ms the time is 0.4. Quadratic out gives 1 - 0.36 = 0.64; back in gives 0.16 *
    // (2 * 0.4 - 1) = -0.032, a dip below the start; back out gives 1 + 0.36 * (0.7 - 1.7 * 0.6) =
    // 0.8848.
    const std::vector<Case> cases{
        {"quadratic out", [](Clip& clip) { return tweenY(clip, 100, 200, 200ms); }, 164},
        {"back in", [](Clip& clip) { return tweenY(clip, 100, 200, 200ms, backIn(1)); }, 96.8},
        {"back out", [](Clip& clip) { return tweenY(clip, 100, 200, 200ms, backOut(0.7)); }, 188.48},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clock.advance(clock.untilNextFrame());
        ends.clear();
        Clip& clip = add("Square");
        const Duration start = clock.now();
        scope.run(thenNoteTheEnd(test.tween(clip)));
        EXPECT_EQ(clip.position().y(), 100);
        clock.advance(80ms);
        EXPECT_NEAR(clip.position().y(), test.afterTwoFifths, 1e-6);
        clock.advance(1s);
        EXPECT_EQ(clip.position().y(), 200);
        EXPECT_THAT(ends, ElementsAre((start + 200ms).count()));
    }
}

TEST_F(StageTest, ATweenPutInThePlaceOfAnotherEndsItWithoutItsCompletion)
{
    Clip& clip = add("Square");
    scope.restart(thenNoteTheEnd(tweenRotation(clip, 0, 180, 100ms)));
    clock.advance(50ms);
    // Replaces the first tween at 50 ms, so the only end logged is the second one's, at 50 + 100.
    scope.restart(thenNoteTheEnd(tweenRotation(clip, 0, 90, 100ms)));
    clock.advance(1s);
    EXPECT_THAT(ends, ElementsAre(150));
    EXPECT_EQ(clip.toStage({10, 0}), QPointF(0, 10));
}

TEST_F(StageTest, ThePixelDissolveTakesCellsAwayForGoodAndHidesTheClip)
{
    Clip& clip = add("Square");
    scope.run(thenNoteTheEnd(pixelDissolve(clip, 960ms, 50)));
    EXPECT_EQ(painted(), QRegion(0, 0, 100, 100));

    clock.advance(240ms);
    const QRegion early = painted();
    clock.advance(240ms);
    const QRegion late = painted();
    // What is left follows the square of the remaining time: 0.75 squared of 10000 pixels is 5625,
    // and 0.5 squared is 2500.
    EXPECT_NEAR(areaOf(early), 5625, 400);
    EXPECT_NEAR(areaOf(late), 2500, 400);
    // A quarter of the clip must keep about a quarter of the rest, so the cells have to vanish
    // evenly across it.
    EXPECT_NEAR(areaOf(late & QRect(0, 0, 50, 50)), 625, 200);
    EXPECT_EQ(late - early, QRegion());

    clock.advance(1s);
    EXPECT_THAT(ends, ElementsAre(960));
    EXPECT_FALSE(clip.visible());
    clip.show();
    EXPECT_EQ(painted(), QRegion(0, 0, 100, 100));
}

TEST_F(StageTest, TheBlindsNarrowEveryUprightStripAndHideTheClip)
{
    Clip& clip = add("Square");
    scope.run(thenNoteTheEnd(blinds(clip, 960ms, 5)));
    EXPECT_EQ(painted(), QRegion(0, 0, 100, 100));

    clock.advance(480ms);
    const QRegion strips = painted();
    for (int left = 0; left < 100; left += 20) {
        // Half the time leaves 0.5 squared of a strip's 2000 pixels, give or take one column of
        // 100.
        EXPECT_NEAR(areaOf(strips & QRect(left, 0, 20, 100)), 500, 100) << left;
        EXPECT_EQ(areaOf(strips & QRect(left + 2, 0, 1, 100)), 100) << left;
    }

    clock.advance(479ms);
    EXPECT_EQ(painted(), QRegion());
    clock.advance(1s);
    EXPECT_THAT(ends, ElementsAre(960));
    EXPECT_FALSE(clip.visible());
}

TEST_F(StageTest, ASliderReportsTheNearestStepWithinItsRangeWhileItIsDragged)
{
    Clip& clip = add("Slider");
    std::vector<double> values;
    const Slider slider(clip, [&](double value) { values.push_back(value); });
    EXPECT_THAT(values, IsEmpty());
    EXPECT_EQ(clip["thumb"].position().x(), 20);

    stage.press({134, 50});
    for (const double x : {700, 0, 166})
        stage.move({x, 300});
    stage.release({166, 300});
    stage.move({110, 50});
    // The clip starts at x 100, so 134 means 1000 + 0.34 * 5000 = 2700, nearest to 2500. 700 and 0
    // are clamped, and 166 gives 4300, so 4500. Moves at y 300 count while the clip is held; the
    // release repeats no value, and the later move is ignored.
    EXPECT_THAT(values, ElementsAre(2500, 6000, 1000, 4500));
    EXPECT_EQ(clip["thumb"].position().x(), 70);
    EXPECT_EQ(painted(), QRegion(100, 0, 70, 100));
}

} // namespace
} // namespace slot::test
