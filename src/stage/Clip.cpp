#include "stage/Clip.h"

#include "stage/Stage.h"

#include <algorithm>
#include <cmath>

namespace slot {

Clip::Clip(Stage& stage, std::shared_ptr<const Blueprint> design)
    : stage_(stage),
      design_(std::move(design)),
      name_(design_->name),
      pose_(design_->rest.pose()),
      mask_(design_->mask),
      hit_(design_->hit)
{
    place();
    // The pointer shares ownership of the whole design while pointing at one part of it. Parts are
    // made in the design's order and come first in `owned_`, which is what lets the index paths of
    // tracks find them.
    for (const Blueprint& part : design_->children)
        attach(*owned_.emplace_back(std::make_unique<Clip>(stage, std::shared_ptr<const Blueprint>(design_, &part))));
    showFrame(std::max(1, toInt(pose_.number(Property::frame))));
    if (design_->autoplay)
        play();
    changedAt_ = changedWithin_ = ++stage_.changes_; // after all in it
}

Clip::~Clip()
{
    // Orphaned first, so that those it owns neither take themselves out of it one by one nor tell of it.
    for (Clip* orphan : children_)
        orphan->parent_ = nullptr;
    owned_.clear();
    stage_.standDown([this](const Clip& standIn) { return &standIn == this || standIn.parent_ == this; });
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->changedInside();
    }
}

Clip& Clip::add(const QString& className, const QString& name)
{
    return *owned_.emplace_back(open(className, name));
}

std::unique_ptr<Clip> Clip::open(const QString& className, const QString& name)
{
    auto clip = std::make_unique<Clip>(stage_, stage_.design(className));
    clip->name_ = name;
    attach(*clip);
    // In the same frame, so that the rasters of the stand-in pass to the clip.
    stage_.standDown([&](const Clip& standIn) { return standIn.parent_ == this && standIn.design_ == clip->design_; });
    changedInside();
    return clip;
}

std::unique_ptr<Clip> Clip::rehearse(const QString& className)
{
    auto clip = std::make_unique<Clip>(stage_, stage_.design(className));
    clip->stopAll();
    clip->parent_ = this;
    stage_.standIns_.push_back(clip.get());
    stage_.listed();
    return clip;
}

std::unique_ptr<Clip> Clip::rehearseWhole(const QString& className)
{
    auto clip = rehearse(className);
    clip->keptWhole_ = true;
    return clip;
}

std::unique_ptr<Clip> Clip::rehearse(int frame) const
{
    if (!parent_)
        return nullptr;
    auto clip = std::make_unique<Clip>(stage_, design_);
    // Copied straight into the pose, so `place` must follow to bring the transform up to date.
    // Only the clip's own state is carried over; its parts start from the design. The parent is
    // set last, so that none of these changes are marked on it.
    clip->pose_ = pose_;
    clip->scroll_ = scroll_;
    clip->mask_ = mask_;
    clip->stencil_ = stencil_;
    clip->place();
    clip->gotoAndStop(frame);
    clip->stopAll();
    clip->parent_ = parent_;
    stage_.standIns_.push_back(clip.get());
    stage_.listed();
    return clip;
}

void Clip::stopAll()
{
    stop();
    for (Clip* child : children_)
        child->stopAll();
}

void Clip::attach(Clip& child)
{
    child.parent_ = this;
    children_.push_back(&child);
}

Clip* Clip::child(const QString& name) const
{
    if (const auto direct = std::ranges::find(children_, name, &Clip::name_); direct != children_.end())
        return *direct;
    for (const Clip* group : children_)
        if (Clip* found = group->design_->kind == Blueprint::Kind::group ? group->child(name) : nullptr)
            return found;
    return nullptr;
}

Clip* Clip::find(const QString& path) const
{
    // Splits off the first name and leaves the rest to that child: "a.b.c" looks for "b.c" within
    // "a".
    const qsizetype dot = path.indexOf('.');
    if (dot < 0)
        return child(path);
    const Clip* first = child(path.left(dot));
    return first ? first->find(path.mid(dot + 1)) : nullptr;
}

Clip& Clip::operator[](const QString& path) const
{
    if (Clip* found = find(path))
        return *found;
    throw AssetError(name_, "no child " + path);
}

void Clip::moveTo(QPointF position)
{
    setX(position.x());
    setY(position.y());
}

void Clip::setSize(QSizeF size)
{
    // The factors are taken from the design's size, so a width of 100 on a design 200 wide sets
    // `sx` to 0.5. The separate `scale` still multiplies that.
    if (design_->size.isEmpty())
        throw AssetError(name_, "has no size to scale from");
    set(Property::sx, size.width() / design_->size.width());
    set(Property::sy, size.height() / design_->size.height());
}

QRectF Clip::bounds() const
{
    if (mask_)
        return *mask_;
    if (picture())
        return picture()->bounds();
    if (design_->lettering)
        return design_->lettering->bounds();

    QRectF box({}, design_->size.expandedTo({0, 0}));
    // A design with a size counts only the children added to it later, as its own parts are taken
    // to be covered by that size; without one, every child counts.
    for (std::size_t i = box.isEmpty() ? 0 : design_->children.size(); i < children_.size(); ++i)
        box |= children_[i]->transform_.mapRect(children_[i]->bounds());
    return box;
}

bool Clip::visible() const
{
    return present_ && pose_.number(Property::hidden) == 0;
}

bool Clip::shownOnItsFrames() const
{
    return pose_.number(Property::hidden) == 0;
}

void Clip::setMask(const QRectF& mask)
{
    mask_ = mask;
    changedItself();
}

void Clip::setScrollRect(const QRectF& window)
{
    // Moves the content so that the window's top left corner lands on the clip's position. The
    // mask stays in the content's own coordinates, so the same rectangle serves for both.
    scroll_ = window.topLeft();
    place();
    setMask(window);
}

void Clip::setStencil(Stencil stencil)
{
    stencil_ = std::move(stencil);
    changedItself();
}

void Clip::set(Property property, Value value)
{
    // A frame is not stored in the pose but shown at once, which also stops the clip if it was
    // playing.
    if (property == Property::frame)
        return gotoAndStop(toInt(std::round(std::get<double>(value))));
    // Timelines set every track on each frame, so values that stay the same must end here, or each
    // frame would count as a change.
    if (pose_[property] == value)
        return;
    pose_[property] = std::move(value);
    place();
    changedItself();
}

void Clip::changedItself()
{
    // One ahead, because `changedInside` is about to raise the counter to that very number.
    changedAt_ = stage_.changes_ + 1;
    changedInside();
}

void Clip::changedInside()
{
    const std::uint64_t now = ++stage_.changes_;
    for (Clip* clip = this; clip; clip = clip->parent_)
        clip->changedWithin_ = now;
    stage_.changed.emit();
}

void Clip::place()
{
    const double scale = pose_.number(Property::scale);
    const QPointF joint = position() + design_->pivot;
    const QPointF origin = design_->pivot + scroll_;
    // Read from the last call to the first: the point is taken relative to the pivot, scaled,
    // turned, then moved to the joint. With the pivot at 10, 10, the position at 100, 50 and a
    // scale of 2, the pivot lands on 110, 60 and the corner 0, 0 on 90, 40.
    transform_ = QTransform::fromTranslate(joint.x(), joint.y())
                     .rotate(pose_.number(Property::rotate))
                     .scale(scale * pose_.number(Property::sx), scale * pose_.number(Property::sy))
                     .translate(-origin.x(), -origin.y());
}

void Clip::gotoAndStop(int frame)
{
    stop();
    showFrame(std::clamp(frame, 1, totalFrames()));
}

void Clip::gotoAndPlay(int frame)
{
    gotoAndStop(frame);
    play();
}

void Clip::play()
{
    // A clip that is already playing keeps its rhythm instead of starting a second one.
    if (!playing())
        scheduleFrame(stage_.clock().now(), 1);
}

void Clip::scheduleFrame(Duration started, std::int64_t count)
{
    if (frame_ >= totalFrames() && !design_->loop)
        return stop();

    // Each step waits for the stage's next frame, so that all playing clips and tweens share one redraw.
    const Duration period = std::max(Clock::framePeriod, Duration(toInt(1000 / design_->fps)));
    // Counted from the start of play rather than from the last step, so delays do not add up. The
    // time is rounded down to the stage's frame grid, and the wait below is never shorter than up
    // to the next frame.
    const Duration due = started + count * period;
    const Duration wait = due - due % Clock::framePeriod - stage_.clock().now();
    nextFrame_ = stage_.clock().after(std::max(wait, stage_.clock().untilNextFrame()), [this, started, count] {
        // Wraps from the last frame to the first: of 12 frames, 12 % 12 + 1 is 1.
        showFrame(frame_ % totalFrames() + 1);
        // Comes before the listeners, so that one that stops the clip or sends it elsewhere has
        // the last word.
        scheduleFrame(started, count + 1);
        if (listeners_)
            listeners_->frameReached.emit(frame_);
    });
}

void Clip::showFrame(int frame)
{
    frame_ = frame;
    for (std::size_t i = 0; i < design_->children.size(); ++i) {
        Clip& part = *owned_[i];
        // Marks a part as changed only when its presence flips, not on every frame.
        if (const bool present = part.design_->presentOn(frame); std::exchange(part.present_, present) != present)
            part.changedItself();
        // A group has no frames of its own, so it shows its parent's number, and its own keys are
        // read by that.
        if (part.design_->kind == Blueprint::Kind::group)
            part.showFrame(frame);
    }
    strike(design_->timeline, frame);
}

void Clip::strike(const Timeline& timeline, int frame)
{
    const Timeline::Moment moment = timeline.momentOf(frame);
    for (const Timeline::Track& track : timeline.tracks) {
        Clip* part = this;
        // Walks by index through the parts of the design, which `trackOf` laid down as the path.
        for (const std::size_t index : track.path)
            part = part->owned_[index].get();
        part->set(track.property, Timeline::valueAt(track, moment));
    }
}

Clip::Listeners& Clip::listeners()
{
    if (!listeners_)
        listeners_ = std::make_shared<Listeners>();
    return *listeners_;
}

Handle Clip::onFrame(int frame, Callback script)
{
    // Hears of steps made while playing; a jump by `gotoAndStop` does not emit, so it runs no
    // script.
    return listeners().frameReached.listen([frame, script = std::move(script)](int reached) {
        if (reached == frame)
            script();
    });
}

Handle Clip::track(Pointer event, std::function<void(QPointF)> listener)
{
    return listeners().pointer.listen([event, listener = std::move(listener)](Pointer happened, QPointF point) {
        if (happened == event)
            listener(point);
    });
}

Handle Clip::on(Pointer event, Callback listener)
{
    return track(event, [listener = std::move(listener)](QPointF) { listener(); });
}

Clip* Clip::clipAt(QPointF point)
{
    if (!visible())
        return nullptr;
    // The point comes in the parent's coordinates and is brought into the clip's own, in which
    // mask, hit area and children are given.
    point = transform_.inverted().map(point);
    if (mask_ && !mask_->contains(point))
        return nullptr;
    // From the last child to the first, so that the one added latest gets the press. The clip's
    // own hit area counts only when no child is struck.
    for (auto part = children_.rbegin(); part != children_.rend(); ++part)
        if (Clip* found = (*part)->clipAt(point))
            return childrenTakePresses_ ? found : this;
    return hit_ && hit_->contains(point) ? this : nullptr;
}

} // namespace slot
