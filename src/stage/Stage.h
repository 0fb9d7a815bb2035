#pragma once

#include "stage/Clip.h"
#include "stage/Library.h"

class QGraphicsScene;

namespace slot {

/// The tree of clips, and the pointer that presses them. Points are in stage coordinates.
class Stage : Pinned {
public:
    static constexpr QRectF area{0, 0, 868, 584};

    Stage(Clock& clock, Library& library);
    ~Stage();

    Clock& clock() const { return clock_; }
    Library& library() const { return library_; }
    QGraphicsScene& scene() const { return *scene_; }
    Clip& root() { return root_; }

    void press(QPointF point);
    void move(QPointF point);
    void release(QPointF point);

    /// What a press on this point would reach first.
    Clip& clipAt(QPointF point);

private:
    friend Clip;
    using Chain = std::vector<std::weak_ptr<Clip::Listeners>>;

    const Blueprint& design(const QString& className);
    Chain chainAt(QPointF point);
    static void send(const Chain& chain, Pointer event, QPointF point);

    Clock& clock_;
    Library& library_;
    const Blueprint empty_;
    std::unique_ptr<QGraphicsScene> scene_;
    Clip root_;
    Chain pressed_;
    QPointF pointer_;
};

} // namespace slot
