#pragma once

#include <QImage>
#include <QPainter>

#include <array>
#include <functional>

namespace slot {

/// A drawing turned into pixels at one size and angle, so that showing it is a plain copy.
class Raster {
public:
    /// Size and angle, in steps too fine to see. Painters with equal keys can share a raster.
    using Key = std::array<int, 4>;

    /// From the painter's coordinates to device pixels.
    static QTransform pixelTransform(const QPainter& painter);
    static Key keyOf(const QTransform& toPixels);

    Raster(const QRectF& bounds, const QTransform& toPixels, const std::function<void(QPainter&)>& draw);

    Key key() const { return keyOf(toPixels_); }
    qsizetype bytes() const { return image_.sizeInBytes(); }

    /// Copies it to the nearest pixel. The painter has the size and angle that it was made for.
    void copyTo(QPainter& painter) const;
    /// Draws it, a little softer, under any transform.
    void resampleTo(QPainter& painter) const;

private:
    QTransform toPixels_;
    QPoint corner_;
    QImage image_;
};

} // namespace slot
