#pragma once

#include "core/Handle.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <array>
#include <map>
#include <memory>

namespace slot {

/// A drawing turned into pixels at one size and angle, so that showing it is a plain copy.
/// Its rectangles are in pixels from the drawing's origin.
struct Raster {
    QRect area;
    QRect solid; ///< a part that hides whatever lies behind it
    QImage image;
};

/// Makes rasters, many at a time, and keeps those that were used last.
class Rasters : Pinned {
public:
    using Draw = std::function<void(QPainter&)>;

    /// A picture or a text.
    struct Drawing {
        const void* source;
        QString text;
        QRectF bounds;
        /// Drawings of one file are not drawn at the same time.
        const void* file;
        /// Called on this thread, and only if there is no raster yet. What it gives is called on another.
        std::function<Draw()> prepare;
    };

    /// A raster that holds at least the part `needed`. If it is new, it has no pixels before `finish`.
    std::shared_ptr<const Raster> get(const Drawing& drawing, const QTransform& toPixels, const QRect& needed);
    /// Draws the new rasters. Then it drops the oldest down to that many bytes, but none asked for since the last time.
    void finish(qsizetype budget);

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

    struct Kept {
        std::shared_ptr<Raster> raster;
        std::uint64_t lastRound = 0;
    };

    void trim(qsizetype budget);

    QHash<Id, Kept> kept_;
    std::uint64_t round_ = 0;
    std::map<const void*, std::vector<Job>> jobs_; // by file
};

} // namespace slot
