#include "stage/Pictures.h"

#include "stage/AssetError.h"

#include <cmath>

namespace slot {

QRectF Picture::bounds() const
{
    if (!bounds_) {
        const QSvgRenderer& svg = store_.document(file_);
        if (!svg.elementExists(id_))
            throw AssetError(file_ + ".svg", "no picture " + id_);
        bounds_ = svg.boundsOnElement(id_);
    }
    return bounds_->adjusted(-1, -1, 1, 1);
}

void Picture::paint(QPainter& painter) const
{
    // A wheel would need a new raster for every frame of its turn; something that large is turned as pixels instead.
    constexpr double largestTurnedArea = 200 * 200;

    const QTransform toPixels = Raster::pixelTransform(painter);
    if (toPixels.isRotating() && bounds().width() * bounds().height() > largestTurnedArea) {
        const double scale = std::ceil(std::sqrt(std::abs(toPixels.determinant())) * 2) / 2;
        raster(QTransform::fromScale(scale, scale)).resampleTo(painter);
    } else {
        raster(toPixels).copyTo(painter);
    }
}

Raster Picture::raster(const QTransform& toPixels) const
{
    const Pictures::RasterId id{this, Raster::keyOf(toPixels)};
    if (const Raster* cached = store_.rasters_.object(id))
        return *cached;

    Raster made(bounds(), toPixels,
                [this](QPainter& painter) { store_.document(file_).render(&painter, id_, *bounds_); });
    store_.rasters_.insert(id, new Raster(made), made.bytes());
    return made;
}

Pictures::Pictures(QString root) : root_(std::move(root))
{
    fitCacheTo({});
}

const Picture& Pictures::get(const QString& source)
{
    return pictures_.try_emplace(source, *this, source.section('#', 0, 0), source.section('#', 1)).first->second;
}

void Pictures::fitCacheTo(QSize window)
{
    constexpr qsizetype screenfuls = 12;
    constexpr qsizetype bytesPerPixel = 4;
    constexpr QSize smallest(868, 584);
    window = window.expandedTo(smallest);
    rasters_.setMaxCost(screenfuls * bytesPerPixel * window.width() * window.height());
}

QSvgRenderer& Pictures::document(const QString& file)
{
    QSvgRenderer& svg = documents_[file];
    if (!svg.isValid() && !svg.load(root_ + '/' + file + ".svg"))
        throw AssetError(file + ".svg", "cannot be read");
    return svg;
}

} // namespace slot
