#pragma once

#include "core/Handle.h"
#include "stage/Aside.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <variant>

namespace slot {

/// A drawing turned into pixels at one size and angle, so that showing it is a plain copy.
/// Its rectangles are in pixels from the drawing's origin.
struct Raster {
    QRect area;
    QRect solid; ///< a part that hides whatever lies behind it
    QImage image;
};

/// Makes rasters, many at a time, and keeps those that were used last. Those that are not needed yet are made in the
/// background, while the frames go on.
class Rasters : Pinned {
public:
    using Draw = std::function<void(QPainter&)>;

    /// A picture or a text.
    struct Drawing {
        const void* source;
        QString text;
        QRectF bounds;
        /// Drawings of one file are drawn a few at a time; none for one that shares nothing with others.
        const void* file;
        /// Called on this thread, and only if there is no raster yet. What it gives is called on another.
        std::function<Draw()> prepare;
        /// What `source` is part of, kept for as long as a raster of it is, so that nothing else comes to lie where it
        /// lies and be taken for it; none for one that lasts as long as the program.
        std::shared_ptr<const void> owner = nullptr;
    };

    Rasters() = default;
    ~Rasters();

    /// A raster that holds at least the part `needed`. If it is new, it has no pixels before `finish`.
    std::shared_ptr<const Raster> get(const Drawing& drawing, const QTransform& toPixels, const QRect& needed);
    /// Keeps a raster as `get` would give it, and makes it in the background if there is none yet. Those asked for
    /// `inOrder` are made as the frame that shows them will make them, one after another in a round: a second part
    /// of a drawing that the first raster does not hold has one of its own. Otherwise each takes the place of the last.
    void ready(const Drawing& drawing, const QTransform& toPixels, const QRect& needed, bool inOrder = false);
    /// Draws the new rasters, and those that `get` has given of what the background has not begun yet, and waits for
    /// the rest of them. Then it drops the oldest down to that many bytes, but none asked for since the last time.
    /// `meanwhile` runs on this thread while they are drawn; what it asks to `ready` is made after them. An error in
    /// making any of them, on whichever thread, goes on from here once all have ended.
    void finish(qsizetype budget, const std::function<void()>& meanwhile = {});
    /// The raster that `get` would give now, if one is made or on its way, with what makes it on the calling thread
    /// unless another has begun it, and waits for it, or for its error; nothing for one that is made. Only between
    /// frames.
    struct Coming {
        std::shared_ptr<const Raster> raster;
        std::function<void()> made;
    };
    Coming coming(const Drawing& drawing, const QTransform& toPixels, const QRect& needed) const;
    /// While it is kept, the background begins no new job, so that a frame's own work finds the threads free; then
    /// it goes on with what waits.
    Handle pauseBackground();
    /// Lets go of these, which held what a frame showed, on the thread that lets go of the rasters that `finish` drops
    /// if they hold the last of large ones.
    void letGo(std::vector<std::shared_ptr<const Raster>> shown);
    /// The next `finish` keeps only what was asked for since the last one, whatever the budget.
    void forgetOthers() { forgetting_ = true; }
    /// Lets go of the raster of that drawing, and of those made ahead of it, unless they have been asked for since the
    /// last `finish`: what they were made for is drawn otherwise.
    void forget(const Drawing& drawing, const QTransform& toPixels);

    /// How many new rasters the last `finish` made, rather than find made or in the making, and how many pixels they
    /// hold.
    int madeLast() const { return madeLast_; }
    qsizetype pixelsMadeLast() const { return pixelsMadeLast_; }
    /// How many pixels the rasters that are kept, or made ahead, hold.
    qsizetype pixelsKept() const;

private:
    struct Id {
        const void* source;
        QString text;
        std::array<int, 4> shape; ///< size and angle, in steps too fine to see

        bool operator==(const Id&) const = default;
        friend size_t qHash(const Id& id, size_t seed)
        {
            return qHashRange(id.shape.begin(), id.shape.end(), qHashMulti(seed, id.source, id.text));
        }
    };

    struct Job {
        void run() const;

        std::shared_ptr<Raster> raster;
        QTransform toPixels;
        Draw draw;
    };

    /// A job of the background. Whoever takes it first makes it: a worker of the background, or a frame that needs it
    /// before any worker has begun it.
    struct Ahead {
        Ahead(Job made, const void* drawnFrom) : job(std::move(made)), file(drawnFrom) {}

        Job job;
        const void* file;
        std::atomic<bool> taken = false;
        std::promise<void> done;
        std::shared_future<void> made = done.get_future().share();
    };

    static bool holds(const Ahead& ahead, const QRect& needed) { return ahead.job.raster->area.contains(needed); }

    /// A frame's own job, or one of the background that it takes over.
    using Task = std::variant<Job, std::shared_ptr<Ahead>>;

    /// Jobs of one file, to be drawn one after another, or one job that needs no file.
    struct Group {
        const void* file;
        std::vector<Task> tasks;
    };
    using Batch = std::vector<Group>;

    struct Kept {
        std::shared_ptr<const void> owner;
        std::shared_ptr<Raster> raster;
        std::uint64_t lastRound = 0;
        /// Being made in the background, each to take the place of `raster`, in the order that a frame takes them.
        std::vector<std::shared_ptr<Ahead>> ahead;
        std::uint64_t aheadRound = 0; ///< when the last was readied
    };

    static Id idOf(const Drawing& drawing, const QTransform& toPixels);
    /// The part that a new raster holds.
    static QRect areaOf(const Drawing& drawing, const QTransform& toPixels, const QRect& needed, const Kept& kept);
    /// Spreads the jobs of a file over a few groups.
    static void add(Batch& batch, const void* file, Task task);
    static void run(const Group& group);
    static void run(const std::shared_ptr<Ahead>& ahead);
    /// Hands what was readied to the background, and starts its workers. Gives whether there was any.
    bool startAhead();
    /// Starts workers for what waits, as many as may work at once. With the lock of the background held.
    void startWorkers();
    /// Makes what waits in the background, one job after another, until nothing does or a frame draws its own.
    void work();
    void trim(qsizetype budget);
    /// Lets go of them on the thread that lets go of pixels, if they hold that much.
    void letGoOf(std::vector<Kept> gone);

    QHash<Id, Kept> kept_;
    std::uint64_t round_ = 0;
    Batch jobs_;
    std::vector<std::shared_ptr<Ahead>> ahead_;
    std::vector<std::shared_future<void>> awaited_;
    /// What is made ahead waits here for the few threads that may make it.
    struct Queue {
        std::mutex lock;
        std::condition_variable ended; ///< by a thread that found nothing more to make
        std::deque<std::shared_ptr<Ahead>> jobs;
        int workers = 0;
        bool paused = false; ///< while a frame draws, so that its jobs find the threads free
    } background_;
    int madeLast_ = 0;
    qsizetype pixelsMadeLast_ = 0;
    std::future<void> lettingGo_; ///< of what trim dropped
    Aside aside_;
    bool forgetting_ = false;
};

} // namespace slot
