/*
 * Shows a stage in a real window, feeds it mouse, touch, wheel and key input, and checks what a
 * clip hears and which pixels are repainted. Input enters in window coordinates and is heard in
 * stage coordinates, as lines such as "press 100,100". The window is stretched sideways alone, so
 * x is halved on the way and y is kept: 200,100 becomes 100,100.
 */
#include "desktop/StageView.h"
#include "desktop/DesktopDialogs.h"
#include "desktop/Waiting.h"
#include "desktop/Window.h"
#include "stage/Art.h"

namespace slot {
namespace {

// Adds up the regions of the paint events sent to the object it filters. It returns false so that
// the events still reach their target and the painting happens.
class PaintSpy final : public QObject {
public:
    QRegion painted;

private:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

/// A window twice as wide as the stage and as high, with one clip that takes every press.
class StageViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clip& clip = stage.root().add({});
        clip.setHitArea(Stage::area);
        const std::pair<Pointer, QString> events[] = {{Pointer::press, "press"},
                                                      {Pointer::move, "move"},
                                                      {Pointer::tap, "tap"},
                                                      {Pointer::releaseOutside, "off"}};
        for (const auto& event : events)
            handles.push_back(clip.track(event.first, [this, name = event.second](QPointF point) {
                heard += QString("%1 %2,%3").arg(name).arg(point.x()).arg(point.y());
            }));

        window.add(view, Window::Level::stage);
        window.resize(2 * 868, 584);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Null until the window has been shown, so it is for use after SetUp.
    QWindow* screen() { return window.windowHandle(); }
    // The sequence is sent when the returned temporary dies, so each statement in a test makes one
    // touch event.
    auto touch() { return QTest::touchEvent(screen(), touchScreen.get()); }

    const std::unique_ptr<QPointingDevice> touchScreen{QTest::createTouchDevice()};
    test::Art art{R"(<clip class="Spot"><text box="100 100 10 10" size="10">x</text></clip>)"};
    VirtualClock clock;
    Library library{art.root()};
    Stage stage{clock, library};
    Window window;
    StageView view{stage};
    std::vector<Handle> handles;
    QStringList heard;
};

TEST_F(StageViewTest, TheLeftButtonPressesInStageCoordinatesWhateverWheelAndKeysDo)
{
    // Scrolling would shift the coordinates heard below, and a press by the right button would add
    // a line.
    QWheelEvent wheel({9, 9}, {9, 9}, {}, {-120, -120}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::mouseClick(screen(), Qt::RightButton, {}, {10, 10});

    QTest::mousePress(screen(), Qt::LeftButton, {}, {200, 100});
    QTest::mouseMove(screen(), {1000, 300});
    QTest::mouseRelease(screen(), Qt::LeftButton, {}, {1734, 583});
    // With no button held, a move is not heard.
    QTest::mouseMove(screen(), {20, 20});
    EXPECT_EQ(heard, QStringList({"press 100,100", "move 500,300", "move 867,583", "tap 867,583"}));

    heard.clear();
    // Qt reports the second press of a double click as an event of another type; it has to count
    // as a press too.
    QTest::mouseDClick(screen(), Qt::LeftButton, {}, {8, 4});
    EXPECT_EQ(heard, QStringList({"press 4,4", "tap 4,4", "press 4,4", "tap 4,4"}));
}

TEST_F(StageViewTest, OnlyTheFirstFingerCountsAndACancelledTouchIsNoTap)
{
    touch().press(1, {20, 10});
    touch().stationary(1).press(2, {400, 400});
    touch().move(1, {40, 30}).move(2, {500, 500});
    // The first finger leaves while the second stays down; the second does not take over, and its
    // own release goes unheard.
    touch().release(1, {40, 30}).stationary(2);
    touch().release(2, {500, 500});
    EXPECT_EQ(heard, QStringList({"press 10,10", "move 20,30", "tap 20,30"}));

    heard.clear();
    touch().press(1, {20, 10});
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen.get());
    QCoreApplication::sendEvent(&view, &cancel);
    touch().release(1, {20, 10});
    // A cancelled press ends as a release at x = -1, just outside the stage, so it cannot count as
    // a tap. The finger's later release then adds nothing.
    EXPECT_EQ(heard, QStringList({"press 10,10", "off -1,10"}));
}

TEST_F(StageViewTest, APressThatOpensADialogIsReleasedAndTheNextIsBlocked)
{
    DesktopDialogs dialogs(window);
    Handle dialog;
    const Handle opening = stage.root().on(Pointer::press, [&] { dialog = dialogs.alert("!", "", {"OK"}, {}); });

    // The press opens the dialog, yet its release must still get through, or the stage would stay
    // pressed. The second click falls on the blocked window. The same is then repeated by touch.
    QTest::mouseClick(screen(), Qt::LeftButton, {}, {20, 10});
    QTest::mouseClick(screen(), Qt::LeftButton, {}, {40, 40});
    dialog.reset();
    touch().press(1, {60, 30});
    touch().release(1, {60, 30});
    touch().press(1, {80, 80});
    touch().release(1, {80, 80});
    EXPECT_EQ(heard, QStringList({"press 10,10", "tap 10,10", "press 30,30", "tap 30,30"}));
}

TEST_F(StageViewTest, PaintsOnlyWhatChanged)
{
    Clip& spot = stage.root().add("Spot");
    // Lets the first full paint pass before the spy starts counting.
    settle();
    PaintSpy spy;
    view.installEventFilter(&spy);

    QTest::mouseClick(screen(), Qt::LeftButton, {}, {20, 10});
    settle();
    EXPECT_TRUE(spy.painted.isEmpty());

    spot.setX(5);
    ASSERT_TRUE(eventually([&] { return !spy.painted.isEmpty(); }));
    // The text's box starts at 100,100 and is 10 wide, which is 200 to 220 in the window. Moving
    // it by 5 shifts that to 210 to 230, so both places lie within 200 to 230, and the rectangle
    // allows 10 pixels around them.
    EXPECT_TRUE(QRect(190, 90, 50, 30).contains(spy.painted.boundingRect()));

    // The window's own pixels, where only that was put: the spot moved, and nothing left behind.
    const QImage shown = screen()->screen()->grabWindow(window.winId()).toImage();
    // Images compare equal only in the same format, hence the conversion.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), snapshot(stage, view.size()));
}

} // namespace
} // namespace slot
