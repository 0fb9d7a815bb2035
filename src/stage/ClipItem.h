#pragma once

#include "stage/Clip.h"
#include "stage/Raster.h"

#include <QGraphicsItem>

namespace slot {

/// A clip's part of the scene, which does the clipping and works out what to redraw.
class Clip::Item final : public QGraphicsItem {
public:
    explicit Item(const Blueprint& design);

    const std::optional<QRectF>& mask() const { return mask_; }
    void setMask(const QRectF& mask);
    void setPicture(const Picture* picture);
    void setText(const QString& text);
    void setStencil(Stencil stencil);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const std::optional<Lettering>& lettering_;
    std::optional<QRectF> mask_;
    const Picture* picture_ = nullptr;
    QString text_;
    std::unique_ptr<Raster> letters_;
};

} // namespace slot
