#pragma once

#include "core/Scope.h"
#include "scroll/ScrollAxis.h"
#include "stage/Clip.h"

namespace slot {

/// Shows where a scroll window is, along one edge of its viewport.
class ScrollBar : Pinned {
public:
    ScrollBar(Clip& container, Qt::Orientation orientation);

    void update(const ScrollAxis& axis, const QRectF& viewport);
    void show();
    void fadeOut();

private:
    Script fading();

    Qt::Orientation orientation_;
    std::unique_ptr<Clip> clip_;
    Scope fade_;
};

} // namespace slot
