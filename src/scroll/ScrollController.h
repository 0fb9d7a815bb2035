#pragma once

#include "scroll/ScrollBar.h"

namespace slot {

/// Kinetic touch scrolling: the content follows the finger, flies on, and springs back from either end.
/// Any press on the stage drives it, and while it has speed nothing on the stage can be pressed.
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

    /// The viewport is in stage coordinates, the content rectangle in the content's. The range is at least as large
    /// as the box around everything now on the stage.
    ScrollController(Clip& content, const QRectF& containerViewport, const QRect& contentRect, const Options& options);
    ~ScrollController();

    /// A finger is dragging, or let go a moment ago: the tap that ends a drag means nothing.
    bool scrolling() const { return scrolling_; }
    QPointF scrollPosition() const { return {x_.position(), y_.position()}; }
    QPointF speed() const { return {x_.speed(), y_.speed()}; }

    void scrollTo(QPointF position, bool animated);
    void scrollToPage(QPoint page, bool animated);

    Signal<> scrollPositionChange;
    Signal<QPoint> pageChange;

private:
    void press(QPointF point);
    void move(QPointF point);
    void release(QPointF point);
    void choosePage();

    Script everyFrame();
    void onEnterFrame();
    void step(double dt);
    void stop();
    void showWindow();

    Stage& stage_;
    Clip& content_;
    QRectF viewport_;
    Options options_;
    ScrollAxis x_;
    ScrollAxis y_;
    std::optional<ScrollBar> horizontalBar_;
    std::optional<ScrollBar> verticalBar_;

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
