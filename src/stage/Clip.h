#pragma once

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/Signal.h"
#include "stage/Blueprint.h"

#include <QRegion>
#include <QTransform>

#include <memory>

namespace slot {

class Stage;

enum class Pointer {
    press,
    move,           ///< goes to what was pressed, until the release
    release,        ///< over the clip, wherever the press began
    releaseOutside, ///< elsewhere, after a press on the clip
    tap             ///< after the release, when the press was on the clip too
};

/// Anything on the stage: a picture, a text field, or a container with frames.
class Clip : Pinned {
public:
    /// From the clip's rectangle in window pixels to the part of it that shows.
    using Stencil = std::function<QRegion(const QRect&)>;

    /// Of that design, which it keeps for as long as it lasts.
    Clip(Stage& stage, std::shared_ptr<const Blueprint> design);
    ~Clip();

    const QString& name() const { return name_; }
    const Blueprint& design() const { return *design_; }
    Stage& stage() const { return stage_; }

    // Children. An empty class name makes an empty clip.

    /// A new topmost child that lives as long as this clip.
    Clip& add(const QString& className, const QString& name = {});
    /// A new topmost child that belongs to the caller, and leaves the stage when the caller drops it.
    [[nodiscard]] std::unique_ptr<Clip> open(const QString& className, const QString& name);
    /// A stand-in for a child of that class that is about to open here: placed as that child would be, but nothing
    /// shows it, finds it, presses it or plays it. The pictures that would show are turned into pixels in the
    /// background, so that the child shows at once when it opens looking the same. It stands in until the caller drops
    /// it, or the child opens.
    [[nodiscard]] std::unique_ptr<Clip> rehearse(const QString& className);
    /// The same for a screen that hides what lies under it, such as a loading screen: the parts of it that do not play
    /// are kept as one picture, one screenful at most rather than as many as they are, and the screen shows from that
    /// picture for as long as they stay as they are.
    [[nodiscard]] std::unique_ptr<Clip> rehearseWhole(const QString& className);
    /// Whether it stands in as `rehearseWhole` has it.
    bool keptWhole() const { return keptWhole_; }
    /// A stand-in for this clip on another frame, placed and posed as it is now.
    [[nodiscard]] std::unique_ptr<Clip> rehearse(int frame) const;
    /// By name or dotted path, looking through groups.
    Clip* find(const QString& path) const;
    /// A child that the art must have.
    Clip& operator[](const QString& path) const;
    Clip& at(const QString& stem, int number) const { return (*this)[stem + QString::number(number)]; }
    const std::vector<Clip*>& children() const { return children_; }

    // Place and look

    QPointF position() const { return {pose_.number(Property::x), pose_.number(Property::y)}; }
    void moveTo(QPointF position);
    void setX(double x) { set(Property::x, x); }
    void setY(double y) { set(Property::y, y); }
    void setRotation(double degrees) { set(Property::rotate, degrees); }
    void setScale(double scale) { set(Property::scale, scale); }
    double alpha() const { return pose_.number(Property::alpha); }
    void setAlpha(double alpha) { set(Property::alpha, alpha); }
    /// Scales it from its nominal size.
    void setSize(QSizeF size);
    /// The box around everything in it, in its own coordinates. A nominal size stands for the parts of its design.
    QRectF bounds() const;
    /// From its own coordinates to its parent's.
    const QTransform& transform() const { return transform_; }
    QPointF toStage(QPointF point) const { return stageTransform().map(point); }
    QPointF fromStage(QPointF point) const { return stageTransform().inverted().map(point); }

    /// Shown, and present on its parent's frame.
    bool visible() const;
    /// Shown by its own pose, whichever frame its parent is on.
    bool shownOnItsFrames() const;
    /// Visible, and so is everything that holds it.
    bool onScreen() const { return visible() && (!parent_ || parent_->onScreen()); }
    void setVisible(bool shown) { set(Property::hidden, shown ? 0.0 : 1.0); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    const std::optional<QRectF>& mask() const { return mask_; }
    void setMask(const QRectF& mask);
    /// Shows only this part of the clip, with its corner at the clip's position.
    void setScrollRect(const QRectF& window);
    /// An empty stencil shows everything again.
    void setStencil(Stencil stencil);
    const Stencil& stencil() const { return stencil_; }
    /// Has its pictures turned into pixels even while it is hidden or masked, so that showing it takes no time.
    void keepReady() { keptReady_ = true; }
    bool keptReady() const { return keptReady_; }
    /// What holds it on the stage, or what a stand-in stands in.
    const Clip* parent() const { return parent_; }
    /// When its place, look or presence last changed, and when that or anything in it did, in the stage's count of
    /// changes.
    std::uint64_t changedAt() const { return changedAt_; }
    std::uint64_t changedWithin() const { return changedWithin_; }

    const Picture* picture() const { return std::get<const Picture*>(pose_[Property::src]); }
    const QString& text() const { return std::get<QString>(pose_[Property::text]); }
    void setText(const QString& text) { set(Property::text, text); }
    void setNumber(Money number) { setText(toText(number)); }
    /// What the text spells; 0 if it spells no number.
    Money number() const { return json::number(text()).value_or(0); }

    // Frames, counted from 1. A frame beyond either end is that end; an unknown label changes nothing.

    int currentFrame() const { return frame_; }
    int totalFrames() const { return design_->frames; }
    bool playing() const { return bool(nextFrame_); }
    void gotoAndStop(int frame);
    void gotoAndStop(const QString& label) { gotoAndStop(design_->labels.value(label, frame_)); }
    void gotoAndPlay(int frame);
    void play();
    void stop() { nextFrame_.reset(); }
    /// Poses its parts as a timeline made for its design has them on that frame.
    void strike(const Timeline& timeline, int frame);
    /// Runs whenever the playing clip reaches that frame.
    Handle onFrame(int frame, Callback script);

    // Presses. They bubble from the clip that was hit up to the stage's root.

    const std::optional<QRectF>& hitArea() const { return hit_; }
    void setHitArea(const QRectF& area) { hit_ = area; }
    /// While false, a press on anything in this clip reaches only the clip itself and what holds it.
    void setChildrenTakePresses(bool take) { childrenTakePresses_ = take; }
    /// The listener gets the point in stage coordinates.
    Handle track(Pointer event, std::function<void(QPointF)> listener);
    Handle on(Pointer event, Callback listener);

private:
    friend Stage;

    struct Listeners {
        Signal<Pointer, QPointF> pointer;
        Signal<int> frameReached;
    };

    void attach(Clip& child);
    void stopAll();
    Clip* child(const QString& name) const;
    Listeners& listeners();
    void set(Property property, Value value);
    /// Tells the stage, and those that hold it, of a change.
    void changedItself();
    void changedInside();
    void place();
    QTransform stageTransform() const { return parent_ ? transform_ * parent_->stageTransform() : transform_; }
    void showFrame(int frame);
    void scheduleFrame(Duration started, std::int64_t count);
    /// The topmost clip that takes a press on this point of the parent.
    Clip* clipAt(QPointF point);

    Stage& stage_;
    std::shared_ptr<const Blueprint> design_; ///< or the part of one that it is
    QString name_;
    Pose pose_;
    QPointF scroll_;
    QTransform transform_;
    std::optional<QRectF> mask_;
    Stencil stencil_;
    std::optional<QRectF> hit_;
    int frame_ = 1;
    bool present_ = true;
    bool keptReady_ = false;
    bool keptWhole_ = false;
    bool childrenTakePresses_ = true;
    std::uint64_t changedAt_ = 0;
    std::uint64_t changedWithin_ = 0;
    Handle nextFrame_;
    std::shared_ptr<Listeners> listeners_;

    Clip* parent_ = nullptr;
    std::vector<Clip*> children_;              // in drawing order
    std::vector<std::unique_ptr<Clip>> owned_; // those of the design first
};

} // namespace slot
