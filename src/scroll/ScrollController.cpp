/*
 * Turns pointer events on a container into motion of a content clip. The events record the finger
 * and set flags, while a frame script passes the elapsed time to both axes, then updates the
 * content's scroll rectangle and the bars. In each step a forced animation goes before the finger,
 * and the finger before free flight. Once nothing moves, holds or springs the content, the script
 * is cleared until a press or an animated scroll starts it again.
 */
#include "scroll/ScrollController.h"

#include "stage/Stage.h"

#include <cmath>

namespace slot {

ScrollController::ScrollController(Clip& content, Clip& container, const Options& startingOptions,
                                   const std::optional<QRectF>& containerViewport, const QRect& contentRect,
                                   double scaleRatio)
    : options(startingOptions),
      content_(content),
      container_(container),
      viewport_(containerViewport.value_or(container.bounds())),
      frames_(content.stage().clock()),
      scope_(content.stage().clock())
{
    const auto cut = [](QSizeF size) { return QSize(toInt(size.width()), toInt(size.height())); };
    const auto inContent = [&](QPointF point) { return content.fromStage(container.toStage(point)); };
    // The viewport's corners go through the stage into the content's coordinates, so the window is
    // measured in the same units as the scroll positions.
    window_ = cut(QRectF(inContent(viewport_.topLeft()), inContent(viewport_.bottomRight())).size());
    const QSize least = cut(container.bounds().size() / (scaleRatio > 0 ? scaleRatio : 1));
    setContentRect({contentRect.topLeft(), contentRect.size().expandedTo(least)});
    // Must follow setContentRect, which gives the axes their start. It also draws the first
    // window.
    scrollToOrigin(false);

    scope_.keep(container.track(Pointer::press, [this](QPointF point) { press(point); }));
    scope_.keep(container.track(Pointer::move, [this](QPointF point) { move(point); }));
    for (const Pointer event : {Pointer::release, Pointer::releaseOutside})
        scope_.keep(container.track(event, [this](QPointF point) { release(point); }));
}

ScrollController::~ScrollController()
{
    // Presses are blocked during motion, so a controller destroyed in mid-flight would otherwise
    // leave the children blocked.
    container_.setChildrenTakePresses(true);
}

void ScrollController::setContentRect(const QRect& rect)
{
    x_.setRange(rect.x(), rect.width(), window_.width());
    y_.setRange(rect.y(), rect.height(), window_.height());
}

void ScrollController::scrollTo(QPointF position, bool animated)
{
    forced_ = animated;
    if (animated) {
        x_.aimAt(position.x());
        y_.aimAt(position.y());
        // Without this the first step would count all the time since the last motion and leap
        // ahead.
        lastStep_ = scope_.clock().now();
        startFrames();
    } else {
        x_.jumpTo(position.x());
        y_.jumpTo(position.y());
        showWindow();
    }
}

void ScrollController::scrollToPage(QPoint page, bool animated)
{
    // currentPage_ already holds the new page when receivers hear of it, and asking for the same
    // page again emits nothing.
    if (std::exchange(currentPage_, page) != page)
        pageChange.emit(page);
    scrollTo({x_.start() + page.x() * x_.window(), y_.start() + page.y() * y_.window()}, animated);
}

void ScrollController::press(QPointF point)
{
    // pagingLock_ holds from the release that chose a page until the motion has ended, so the turn
    // cannot be interrupted by touch.
    if (paused_ || pagingLock_)
        return;
    touching_ = true;
    steppedSincePress_ = false;
    previousFinger_ = finger_ = point;
    startFrames();
}

void ScrollController::move(QPointF point)
{
    if (!touching_)
        return;
    // Lets the next step apply this move even if the finger lifts before that frame comes.
    pendingMove_ = true;
    scrolling_ = true;
    finger_ = point;
    if (!container_.bounds().contains(container_.fromStage(point)))
        release(point);
}

void ScrollController::release(QPointF point)
{
    if (!std::exchange(touching_, false))
        return;
    // The timer belongs to scope_, because frames_ is cleared when motion stops, and scrolling_
    // could then stay set.
    scope_.after(20ms, [this] { scrolling_ = false; });

    // No step has run since the press. Lifting at the last known point stops a flight in progress;
    // otherwise a step is taken at once instead of waiting for the frame.
    if (!steppedSincePress_) {
        if (point == finger_)
            stop();
        else
            onEnterFrame();
    }
    if (options.pagingEnabled)
        choosePage();
}

void ScrollController::choosePage()
{
    const auto pageOf = [](const ScrollAxis& axis, int current) {
        const int page = axis.pageInView();
        // Remaining speed turns one page onward only if the middle of the window is still on the
        // current page, so a drag past halfway does not skip a page.
        const int onward = page == current && axis.speed() != 0 ? int(std::copysign(1, axis.speed())) : 0;
        // Rounding up gives a partly filled last page its number: a length of 1000 and a window of
        // 300 leave 700 to scroll, so the last page is 3.
        return std::clamp(page + onward, 0, int(std::ceil((axis.end() - axis.start()) / axis.window())));
    };
    pendingMove_ = false;
    pagingLock_ = true;
    scrollToPage({pageOf(x_, currentPage_.x()), pageOf(y_, currentPage_.y())}, true);
}

void ScrollController::startFrames()
{
    if (!std::exchange(inMotion_, true))
        frames_.run(everyFrame());
}

Script ScrollController::everyFrame()
{
    while (true) {
        co_await nextFrame();
        onEnterFrame();
    }
}

void ScrollController::onEnterFrame()
{
    const Duration now = scope_.clock().now();
    // A release can step between frames, and the axes divide by the elapsed time, so a step of
    // zero length must not get through.
    if (now <= lastStep_)
        return;
    steppedSincePress_ = true;
    step(double((now - std::exchange(lastStep_, now)).count()));

    const bool still = speed().isNull();
    container_.setChildrenTakePresses(still);
    // Speed is also zero under a resting finger and can be at the far point of a bounce, so zero
    // alone does not mean that the motion is over.
    if (still && !forced_ && !touching_ && !x_.bouncing() && !y_.bouncing()) {
        pagingLock_ = false;
        inMotion_ = false;
        frames_.clear();
        for (auto* bar : {&horizontalBar_, &verticalBar_})
            if (*bar)
                (*bar)->fadeOut();
    }
}

void ScrollController::step(double dt)
{
    const QPointF before = scrollPosition();
    if (forced_) {
        // Both axes must advance in every step. Joining the calls with a logical operator could
        // skip the second one.
        const std::array arrived{x_.approach(dt), y_.approach(dt)};
        forced_ = !arrived[0] || !arrived[1];
        if (!forced_)
            stop();
    } else if (touching_ || pendingMove_) {
        // Previous minus present, since the window moves against the finger: from 100 to 95 the
        // position grows by 5.
        const QPointF delta = content_.fromStage(std::exchange(previousFinger_, finger_)) - content_.fromStage(finger_);
        x_.follow(options.horizontalScrollingEnabled ? delta.x() : 0, dt);
        y_.follow(options.verticalScrollingEnabled ? delta.y() : 0, dt);
        pendingMove_ = false;
    } else if (const std::array onEnd{x_.coast(dt), y_.coast(dt)}; onEnd[0] || onEnd[1]) {
        // When either axis has come back onto its end, both stop.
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
    const auto update = [this](auto& bar, Qt::Orientation orientation, const ScrollAxis& axis, bool wanted) {
        // An axis with no room to scroll has no bar, and one that loses its room or its option
        // drops the bar here.
        if (!wanted || axis.end() <= axis.start())
            return bar.reset();
        if (!bar)
            bar.emplace(container_, orientation);
        bar->update(axis, viewport_);
    };
    content_.setScrollRect({scrollPosition(), window_});
    update(horizontalBar_, Qt::Horizontal, x_,
           options.horizontalScrollingEnabled && options.displayHorizontalScrollbar);
    update(verticalBar_, Qt::Vertical, y_, options.verticalScrollingEnabled && options.displayVerticalScrollbar);
}

} // namespace slot
