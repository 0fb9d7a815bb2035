#include "stage/Stage.h"

#include <algorithm>

namespace slot {

void Stage::press(QPointF point)
{
    pointer_ = point;
    pressed_ = chainAt(point);
    send(pressed_, Pointer::press, point);
}

void Stage::move(QPointF point)
{
    if (std::exchange(pointer_, point) != point)
        send(pressed_, Pointer::move, point);
}

void Stage::release(QPointF point)
{
    const Chain under = chainAt(point);
    Chain tapped;
    Chain left;
    for (const auto& pressed : std::exchange(pressed_, {})) {
        const bool stayed = std::ranges::any_of(under, [&](const auto& clip) { return clip.lock() == pressed.lock(); });
        (stayed ? tapped : left).push_back(pressed);
    }
    send(under, Pointer::release, point);
    send(left, Pointer::releaseOutside, point);
    send(tapped, Pointer::tap, point);
}

Clip& Stage::clipAt(QPointF point)
{
    Clip* found = area.contains(point) ? root_.clipAt(point) : nullptr;
    return found ? *found : root_;
}

void Stage::standDown(const std::function<bool(const Clip&)>& which)
{
    const auto ended = std::erase_if(standIns_, [&](Clip* standIn) {
        if (!which(*standIn))
            return false;
        standIn->parent_ = nullptr;
        return true;
    });
    if (ended > 0)
        listed();
}

void Stage::listed()
{
    listedAt_ = ++changes_;
    changed.emit();
}

Handle Stage::keepReady(const Clip& clip)
{
    keptReady_.push_back(&clip);
    listed();
    return Handle([this, &clip] {
        std::erase(keptReady_, &clip);
        listedAt_ = ++changes_;
    });
}

Handle Stage::rehearse(const Clip& clip)
{
    rehearsed_.push_back(&clip);
    listed();
    return Handle([this, &clip] {
        std::erase(rehearsed_, &clip);
        listedAt_ = ++changes_;
    });
}

Handle Stage::rehearseScreen(const Clip& screen)
{
    screens_.push_back(&screen);
    rehearsed_.push_back(&screen);
    listed();
    return Handle([this, &screen] {
        screens_.erase(std::ranges::find(screens_, &screen));
        rehearsed_.erase(std::ranges::find(rehearsed_, &screen));
        listedAt_ = ++changes_;
    });
}

std::shared_ptr<const Blueprint> Stage::design(const QString& className)
{
    return className.isEmpty() ? empty_ : library_.blueprint(className);
}

Stage::Chain Stage::chainAt(QPointF point)
{
    Chain chain;
    for (const Clip* clip = &clipAt(point); clip; clip = clip->parent_)
        if (clip->listeners_)
            chain.push_back(clip->listeners_);
    return chain;
}

void Stage::send(const Chain& chain, Pointer event, QPointF point)
{
    // A copy, since a listener can bring about the release.
    for (const auto& clip : Chain(chain))
        if (const auto listeners = clip.lock())
            listeners->pointer.emit(event, point);
}

} // namespace slot
