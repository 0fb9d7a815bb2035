#pragma once

#include "core/Handle.h"
#include "stage/Raster.h"

#include <QCache>
#include <QSvgRenderer>

#include <map>
#include <memory>

namespace slot {

class Pictures;

/// One top-level group of an SVG file. Nothing is read until it is first measured or drawn.
class Picture : Pinned {
public:
    Picture(Pictures& store, QString file, QString id) : store_(store), file_(std::move(file)), id_(std::move(id)) {}

    QRectF bounds() const;
    void paint(QPainter& painter) const;

private:
    Raster raster(const QTransform& toPixels) const;

    Pictures& store_;
    QString file_;
    QString id_;
    mutable std::optional<QRectF> bounds_;
};

/// Every picture of the library, with the rasters used last.
class Pictures : Pinned {
public:
    explicit Pictures(QString root);

    /// By "folder/file#id".
    const Picture& get(const QString& source);

    /// Keeps as many rasters as a window of this many pixels needs.
    void fitCacheTo(QSize window);

private:
    friend Picture;

    struct RasterId {
        const Picture* picture;
        Raster::Key key;

        bool operator==(const RasterId&) const = default;
        friend size_t qHash(const RasterId& id, size_t seed)
        {
            return qHashRange(id.key.begin(), id.key.end(), qHash(id.picture, seed));
        }
    };

    QSvgRenderer& document(const QString& file);

    QString root_;
    std::map<QString, Picture> pictures_;
    std::map<QString, QSvgRenderer> documents_;
    QCache<RasterId, Raster> rasters_;
};

} // namespace slot
