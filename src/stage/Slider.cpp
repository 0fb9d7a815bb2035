#include "stage/Slider.h"

#include <algorithm>
#include <cmath>

namespace slot {

Slider::Slider(Clip& clip, std::function<void(double)> changed)
    : clip_(clip),
      range_(clip.design().slider.value()),
      changed_(std::move(changed)),
      listeners_{clip.track(Pointer::press, [this](QPointF point) { drag(point); }),
                 clip.track(Pointer::move, [this](QPointF point) { drag(point); })}
{
    show(range_.value);
}

void Slider::drag(QPointF point)
{
    const double along = clip_.fromStage(point).x() / clip_.design().size.width() * (range_.maximum - range_.minimum);
    const double value =
        std::clamp(range_.minimum + std::round(along / range_.step) * range_.step, range_.minimum, range_.maximum);
    show(value);
    changed_(value);
}

void Slider::show(double value)
{
    const QSizeF size = clip_.design().size;
    const double x = size.width() * (value - range_.minimum) / (range_.maximum - range_.minimum);
    clip_["thumb"].setX(x);
    if (Clip* fill = clip_.find("fill"))
        fill->setMask(QRectF(QPointF(-size.height(), -size.height()), QPointF(x, 2 * size.height())));
}

} // namespace slot
