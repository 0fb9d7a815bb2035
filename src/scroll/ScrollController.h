#pragma once

#include "scroll/ScrollBar.h"

namespace slot {

/// Kinetic touch scrolling: the content follows the finger, flies on, and springs back from either end.
/// Any press on the container drives it, and while it has speed nothing in the container can be pressed.
/// It is attached for as long as it lives.
class ScrollController : Pinned {
public:
    struct Options {
        bool verticalScrollingEnabled = true;
        bool horizontalScrollingEnabled = true;
        bool displayVerticalScrollbar = true;
        bool displayHorizontalScrollbar = true;
        bool pagingEnabled = false;
    };

    /// The viewport is in the container's coordinates, the content rectangle in the content's. The box around
    /// everything now in the container is the default viewport and, divided by the scale ratio, the least range.
    ScrollController(Clip& content, Clip& container, const Options& startingOptions,
                     const std::optional<QRectF>& containerViewport = {}, const QRect& contentRect = {},
                     double scaleRatio = 1);
    ~ScrollController();

    /// A finger is dragging, or let go a moment ago: the tap that ends a drag means nothing.
    bool scrolling() const { return scrolling_; }
    QPointF scrollPosition() const { return {x_.position(), y_.position()}; }
    QPointF speed() const { return {x_.speed(), y_.speed()}; }
    bool touchingScreen() const { return touching_; }
    QRectF contentRect() const { return {x_.start(), y_.start(), x_.length(), y_.length()}; }
    const QRectF& containerViewport() const { return viewport_; }

    /// It is never smaller than the window.
    void setContentRect(const QRect& rect);
    void pauseScrolling() { paused_ = true; }
    void resumeScrolling() { paused_ = false; }

    void scrollTo(QPointF position, bool animated);
    void scrollToOrigin(bool animated) { scrollTo({x_.start(), y_.start()}, animated); }
    void scrollToTop(bool animated) { scrollTo({x_.position(), y_.start()}, animated); }
    void scrollToBottom(bool animated) { scrollTo({x_.position(), y_.end()}, animated); }
    void scrollToLeft(bool animated) { scrollTo({x_.start(), y_.position()}, animated); }
    void scrollToRight(bool animated) { scrollTo({x_.end(), y_.position()}, animated); }
    void scrollToPage(QPoint page, bool animated);

    Options options;
    Signal<> scrollPositionChange;
    Signal<QPoint> pageChange;

private:
    void press(QPointF point);
    void move(QPointF point);
    void release(QPointF point);
    void choosePage();

    void startFrames();
    Script everyFrame();
    void onEnterFrame();
    void step(double dt);
    void stop();
    void showWindow();

    Clip& content_;
    Clip& container_;
    QRectF viewport_;
    QSize window_;
    ScrollAxis x_;
    ScrollAxis y_;
    std::optional<ScrollBar> horizontalBar_;
    std::optional<ScrollBar> verticalBar_;

    bool paused_ = false;
    bool scrolling_ = false;
    bool touching_ = false;
    bool pendingMove_ = false;
    bool steppedSincePress_ = false;
    bool inMotion_ = false;
    bool forced_ = false;
    bool pagingLock_ = false;
    Duration lastStep_{};
    QPointF previousFinger_;
    QPointF finger_;
    QPoint currentPage_;

    Scope frames_;
    Scope scope_;
};

} // namespace slot
