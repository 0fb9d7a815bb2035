/*
 * Draws a clip's own picture or its lettering within a QGraphicsScene, and leaves the cutting to
 * Qt: a mask becomes the shape that clips the children, and a stencil becomes a graphics effect
 * around the item. The setters store what paint() reads later. Lettering is kept as a raster
 * between paints, which setText() drops; a picture takes precedence over it.
 */
#include "stage/ClipItem.h"

#include "stage/Pictures.h"

#include <QGraphicsEffect>

namespace slot {
namespace {

class StencilEffect final : public QGraphicsEffect {
public:
    explicit StencilEffect(Clip::Stencil stencil) : stencil_(std::move(stencil)) {}

private:
    void draw(QPainter* painter) override
    {
        // The stencil takes and gives window pixels, so its region is set under the identity
        // transform; under the item's own it would be scaled a second time. Drawing goes on with
        // the transform put back.
        const QTransform world = painter->worldTransform();
        const QRegion shown = stencil_(world.mapRect(sourceBoundingRect()).toAlignedRect());
        painter->save();
        painter->setWorldTransform({});
        painter->setClipRegion(shown, Qt::IntersectClip);
        painter->setWorldTransform(world);
        drawSource(painter);
        painter->restore();
    }

    Clip::Stencil stencil_;
};

} // namespace

Clip::Item::Item(const Blueprint& design)
    : lettering_(design.lettering),
      picture_(std::get<const Picture*>(design.rest[Property::src])),
      text_(std::get<QString>(design.rest[Property::text]))
{
    setFlag(ItemHasNoContents, !picture_ && !lettering_);
    if (design.mask)
        setMask(*design.mask);
}

void Clip::Item::setMask(const QRectF& mask)
{
    prepareGeometryChange();
    mask_ = mask;
    setFlag(ItemClipsChildrenToShape);
}

void Clip::Item::setPicture(const Picture* picture)
{
    prepareGeometryChange();
    picture_ = picture;
}

void Clip::Item::setText(const QString& text)
{
    text_ = text;
    letters_.reset();
    update();
}

void Clip::Item::setStencil(Stencil stencil)
{
    setGraphicsEffect(stencil ? new StencilEffect(std::move(stencil)) : nullptr);
}

QRectF Clip::Item::boundingRect() const
{
    if (picture_)
        return picture_->bounds();
    return lettering_ ? lettering_->bounds() : mask_.value_or(QRectF());
}

void Clip::Item::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (picture_) {
        picture_->paint(*painter);
    } else if (lettering_ && !text_.isEmpty()) {
        const QTransform toPixels = Raster::pixelTransform(*painter);
        // A repaint at the same key copies the pixels; another key has the text drawn anew.
        if (!letters_ || letters_->key() != Raster::keyOf(toPixels))
            letters_ = std::make_unique<Raster>(boundingRect(), toPixels,
                                                [this](QPainter& raster) { lettering_->draw(raster, text_); });
        letters_->copyTo(*painter);
    }
}

} // namespace slot
