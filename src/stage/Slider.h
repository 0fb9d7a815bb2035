#pragma once

#include "stage/Clip.h"

namespace slot {

/// Works a clip that has a `slider` range: a press or a drag sets the nearest step, and reports it.
class Slider : Pinned {
public:
    Slider(Clip& clip, std::function<void(double)> changed);

private:
    void drag(QPointF point);
    void show(double value);

    Clip& clip_;
    SliderRange range_;
    std::function<void(double)> changed_;
    std::array<Handle, 2> listeners_;
};

} // namespace slot
