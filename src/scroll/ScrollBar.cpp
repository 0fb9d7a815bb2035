/*
 * Draws a bar whose length and place follow a scroll axis, and fades it out when asked. Sizes are
 * worked out in the window's own units and then scaled to the viewport. The fade is a script in a
 * scope of its own, so showing the bar can cancel it midway and restore full opacity.
 */
#include "scroll/ScrollBar.h"

#include "stage/Stage.h"

#include <algorithm>

namespace slot {
namespace {

constexpr double SCROLLBAR_THICKNESS = 10;
constexpr double SCROLLBAR_MIN_LENGTH_WHEN_FREE = 100;
constexpr double SCROLLBAR_MIN_LENGTH_WHEN_BOUNCING = 10;
constexpr double SCROLLBAR_SIDE_MARGIN = 2;
constexpr Duration SCROLLBAR_FADEOUT_DELAY = 250ms;

} // namespace

ScrollBar::ScrollBar(Clip& container, Qt::Orientation orientation)
    : orientation_(orientation),
      clip_(container.open("ScrollBar", orientation == Qt::Vertical ? "verticalBar" : "horizontalBar")),
      fade_(container.stage().clock())
{
    clip_->hide();
    clip_->setRotation(orientation == Qt::Vertical ? 0 : -90);
}

void ScrollBar::update(const ScrollAxis& axis, const QRectF& viewport)
{
    const bool vertical = orientation_ == Qt::Vertical;
    const double side = vertical ? viewport.height() : viewport.width();
    const double along = std::clamp(axis.relative(), 0.0, 1.0);
    // The bar is to the window as the window is to the content: a window of 400 over 800 gives
    // 200.
    const double free = std::max(SCROLLBAR_MIN_LENGTH_WHEN_FREE, axis.window() * axis.window() / axis.length());
    // Past an end the bar shrinks with the overshoot: at relative 1.1 a window of 400 takes 40
    // off.
    const double squeezed = free - axis.window() * std::abs(axis.relative() - along);
    const double length = std::max(SCROLLBAR_MIN_LENGTH_WHEN_BOUNCING, squeezed);
    const double scale = side / axis.window();

    clip_->setScale(scale);
    (*clip_)["body"].setSize({SCROLLBAR_THICKNESS, length - SCROLLBAR_THICKNESS});
    (*clip_)["tail"].setY(length);
    // The bar travels over what its scaled length leaves free, so at 1 it ends flush with the
    // side.
    const double offset = (side - length * scale) * along;
    if (vertical)
        clip_->moveTo(
            {viewport.right() - SCROLLBAR_SIDE_MARGIN - SCROLLBAR_THICKNESS * scale, viewport.top() + offset});
    else
        clip_->moveTo({viewport.left() + offset, viewport.bottom() - SCROLLBAR_SIDE_MARGIN});
}

void ScrollBar::show()
{
    fade_.clear();
    clip_->setAlpha(1);
    clip_->show();
}

void ScrollBar::fadeOut()
{
    if (clip_->visible())
        fade_.restart(fading());
}

Script ScrollBar::fading()
{
    co_await wait(SCROLLBAR_FADEOUT_DELAY);
    for (int fifths = 4; fifths >= 0; --fifths) {
        co_await nextFrame();
        clip_->setAlpha(fifths / 5.0);
    }
    clip_->hide();
}

} // namespace slot
