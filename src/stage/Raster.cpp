/*
 * Draws once into an image at a given size and angle, then shows that image at any position. The
 * constructor drops the translation and keeps in `corner_` where the image lies relative to the
 * drawing's origin; `copyTo` and `resampleTo` both place it by that.
 */
#include "stage/Raster.h"

namespace slot {

QTransform Raster::pixelTransform(const QPainter& painter)
{
    const double ratio = painter.device()->devicePixelRatio();
    return painter.worldTransform() * QTransform::fromScale(ratio, ratio);
}

Raster::Key Raster::keyOf(const QTransform& toPixels)
{
    // A scale of 1.5 gives 6144, and so does 1.50001. Translation is left out, so moving a drawing
    // keeps its key.
    constexpr double steps = 4096;
    return {qRound(toPixels.m11() * steps), qRound(toPixels.m12() * steps), qRound(toPixels.m21() * steps),
            qRound(toPixels.m22() * steps)};
}

Raster::Raster(const QRectF& bounds, const QTransform& toPixels, const std::function<void(QPainter&)>& draw)
    : toPixels_(toPixels.m11(), toPixels.m12(), toPixels.m21(), toPixels.m22(), 0, 0)
{
    const QRect area = toPixels_.mapRect(bounds).toAlignedRect();
    corner_ = area.topLeft();
    image_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull())
        return;
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(toPixels_ * QTransform::fromTranslate(-corner_.x(), -corner_.y()));
    draw(painter);
}

void Raster::copyTo(QPainter& painter) const
{
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device()->devicePixelRatio();
    // Cancels the device's ratio, so that one image pixel covers one device pixel. At ratio 2, a
    // `dx` of 10.3 becomes 20.6 and rounds to 21 before the corner is added.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage((QPointF(world.dx(), world.dy()) * ratio).toPoint() + corner_, image_);
    painter.setWorldTransform(world);
}

void Raster::resampleTo(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(toPixels_.inverted(), true);
    painter.drawImage(corner_, image_);
    painter.restore();
}

} // namespace slot
