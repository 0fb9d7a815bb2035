#pragma once

#include "stage/Clip.h"
#include "stage/Library.h"

namespace slot {

/// The tree of clips, and the pointer that presses them. Points are in stage coordinates.
class Stage : Pinned {
public:
    static constexpr QRectF area{0, 0, 868, 584};

    Stage(Clock& clock, Library& library) : clock_(clock), library_(library), root_(*this, empty_) {}

    Clock& clock() const { return clock_; }
    Library& library() const { return library_; }
    Clip& root() { return root_; }

    void press(QPointF point);
    void move(QPointF point);
    void release(QPointF point);

    /// What a press on this point would reach first.
    Clip& clipAt(QPointF point);
    /// The clips that stand in for others about to open: see `Clip::rehearse`.
    const std::vector<Clip*>& standIns() const { return standIns_; }
    /// Has the pictures of a hidden clip, as it would show on any of its frames, turned into pixels in the background
    /// while the handle lasts, so that showing it takes no time. The clip must outlast the handle.
    Handle keepReady(const Clip& clip);
    const std::vector<const Clip*>& keptReady() const { return keptReady_; }
    /// The same for a hidden clip as it would show where it is now, as for a stand-in: see `Clip::rehearse`.
    Handle rehearse(const Clip& clip);
    const std::vector<const Clip*>& rehearsed() const { return rehearsed_; }
    /// The same for a hidden clip that is to be all that the stage shows, such as the lobby once the game over it
    /// closes: the whole picture of it is composed ahead as well, so that the frame that shows it only hands it on.
    Handle rehearseScreen(const Clip& screen);
    /// The last clip so rehearsed while its handle lasts, if any.
    const Clip* nextScreen() const { return screens_.empty() ? nullptr : screens_.back(); }

    /// What neither shows in the next frame that is drawn nor is drawn ahead then will not show for a while, such as a
    /// loading screen that has gone: its pixels are not kept after that frame.
    void forgetUnshown() { ++forgotten_; }
    /// How many times that was asked.
    std::uint64_t forgotten() const { return forgotten_; }

    /// Something may look different now.
    Signal<> changed;
    /// When a stand-in, a clip kept ready or one rehearsed was last added or taken away, in the count of changes that
    /// `Clip::changedAt` tells.
    std::uint64_t listedAt() const { return listedAt_; }
    std::uint64_t changes() const { return changes_; }

private:
    friend Clip;
    using Chain = std::vector<std::weak_ptr<Clip::Listeners>>;

    std::shared_ptr<const Blueprint> design(const QString& className);
    Chain chainAt(QPointF point);
    static void send(const Chain& chain, Pointer event, QPointF point);
    /// Those stand-ins stand in no more, and stand nowhere.
    void standDown(const std::function<bool(const Clip&)>& which);
    void listed();

    Clock& clock_;
    Library& library_;
    const std::shared_ptr<const Blueprint> empty_ = std::make_shared<const Blueprint>();
    std::vector<Clip*> standIns_; // before the root, which ends after them
    std::vector<const Clip*> keptReady_;
    std::vector<const Clip*> rehearsed_;
    std::vector<const Clip*> screens_;
    std::uint64_t changes_ = 0;
    std::uint64_t listedAt_ = 0;
    std::uint64_t forgotten_ = 0;
    Clip root_;
    Chain pressed_;
    QPointF pointer_;
};

} // namespace slot
