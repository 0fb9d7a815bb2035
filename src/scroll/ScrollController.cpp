#include "scroll/ScrollController.h"

#include "stage/Stage.h"

#include <cmath>

namespace slot {

ScrollController::ScrollController(Clip& content, const QRectF& containerViewport, const QRect& contentRect,
                                   const Options& options)
    : stage_(content.stage()),
      content_(content),
      viewport_(containerViewport),
      options_(options),
      frames_(stage_.clock()),
      scope_(stage_.clock())
{
    Clip& container = stage_.root();
    const QSizeF range = container.bounds().size().expandedTo(contentRect.size());
    const QPointF window = content.fromStage(viewport_.bottomRight()) - content.fromStage(viewport_.topLeft());
    x_.setRange(contentRect.x(), std::trunc(range.width()), std::trunc(window.x()));
    y_.setRange(contentRect.y(), std::trunc(range.height()), std::trunc(window.y()));

    if (options.horizontalScrollingEnabled && options.displayHorizontalScrollbar && x_.end() > x_.start())
        horizontalBar_.emplace(container, Qt::Horizontal);
    if (options.verticalScrollingEnabled && options.displayVerticalScrollbar && y_.end() > y_.start())
        verticalBar_.emplace(container, Qt::Vertical);
    scrollTo(contentRect.topLeft(), false);

    scope_.keep(container.track(Pointer::press, [this](QPointF point) { press(point); }));
    scope_.keep(container.track(Pointer::move, [this](QPointF point) { move(point); }));
    scope_.keep(container.track(Pointer::release, [this](QPointF point) { release(point); }));
}

ScrollController::~ScrollController()
{
    stage_.setChildrenTakePresses(true);
}

void ScrollController::scrollTo(QPointF position, bool animated)
{
    forced_ = animated;
    if (animated) {
        x_.aimAt(position.x());
        y_.aimAt(position.y());
        lastStep_ = stage_.clock().now();
        if (!inMotion_)
            frames_.restart(everyFrame());
    } else {
        x_.jumpTo(position.x());
        y_.jumpTo(position.y());
        showWindow();
    }
}

void ScrollController::scrollToPage(QPoint page, bool animated)
{
    if (std::exchange(currentPage_, page) != page)
        pageChange.emit(page);
    scrollTo({x_.start() + page.x() * x_.window(), y_.start() + page.y() * y_.window()}, animated);
}

void ScrollController::press(QPointF point)
{
    if (pagingLock_)
        return;
    touching_ = true;
    steppedSincePress_ = false;
    previousFinger_ = finger_ = point;
    if (!inMotion_)
        frames_.restart(everyFrame());
}

void ScrollController::move(QPointF point)
{
    if (!touching_)
        return;
    pendingMove_ = true;
    scrolling_ = true;
    finger_ = point;
    if (!stage_.root().bounds().contains(point))
        release(point);
}

void ScrollController::release(QPointF point)
{
    if (!std::exchange(touching_, false))
        return;
    scope_.after(20ms, [this] { scrolling_ = false; });

    if (!steppedSincePress_) {
        if (point == finger_)
            stop();
        else
            onEnterFrame();
    }
    if (options_.pagingEnabled)
        choosePage();
}

void ScrollController::choosePage()
{
    const auto pageOf = [](const ScrollAxis& axis, int current) {
        const int page = axis.pageInView();
        const int onward = page == current && axis.speed() != 0 ? int(std::copysign(1, axis.speed())) : 0;
        return std::clamp(page + onward, 0, int(std::ceil((axis.end() - axis.start()) / axis.window())));
    };
    pendingMove_ = false;
    pagingLock_ = true;
    scrollToPage({pageOf(x_, currentPage_.x()), pageOf(y_, currentPage_.y())}, true);
}

Script ScrollController::everyFrame()
{
    for (inMotion_ = true; inMotion_;) {
        co_await nextFrame();
        onEnterFrame();
    }
}

void ScrollController::onEnterFrame()
{
    const Duration now = stage_.clock().now();
    if (now <= lastStep_)
        return;
    steppedSincePress_ = true;
    step(double((now - std::exchange(lastStep_, now)).count()));

    const bool still = speed().isNull();
    stage_.setChildrenTakePresses(still);
    if (still && !forced_ && !touching_ && !x_.bouncing() && !y_.bouncing()) {
        pagingLock_ = false;
        inMotion_ = false;
        for (auto* bar : {&horizontalBar_, &verticalBar_})
            if (*bar)
                (*bar)->fadeOut();
    }
}

void ScrollController::step(double dt)
{
    const QPointF before = scrollPosition();
    if (forced_) {
        const std::array arrived{x_.approach(dt), y_.approach(dt)};
        forced_ = !arrived[0] || !arrived[1];
        if (!forced_)
            stop();
    } else if (touching_ || pendingMove_) {
        const QPointF delta = content_.fromStage(std::exchange(previousFinger_, finger_)) - content_.fromStage(finger_);
        x_.follow(options_.horizontalScrollingEnabled ? delta.x() : 0, dt);
        y_.follow(options_.verticalScrollingEnabled ? delta.y() : 0, dt);
        pendingMove_ = false;
    } else if (const std::array onEnd{x_.coast(dt), y_.coast(dt)}; onEnd[0] || onEnd[1]) {
        stop();
    }

    if (scrollPosition() == before)
        return;
    showWindow();
    for (auto* bar : {&horizontalBar_, &verticalBar_})
        if (*bar && touching_)
            (*bar)->show();
    scrollPositionChange.emit();
}

void ScrollController::stop()
{
    x_.stop();
    y_.stop();
}

void ScrollController::showWindow()
{
    content_.setScrollRect({scrollPosition(), QSizeF(x_.window(), y_.window())});
    if (horizontalBar_)
        horizontalBar_->update(x_, viewport_);
    if (verticalBar_)
        verticalBar_->update(y_, viewport_);
}

} // namespace slot
