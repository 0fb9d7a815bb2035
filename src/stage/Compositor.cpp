#include "stage/Compositor.h"

#include "stage/Parallel.h"

#include <cmath>
#include <unordered_map>

namespace slot {
namespace {

constexpr qsizetype cachedScreenfuls = 7;
constexpr int pixelsPerBand = 250'000;

QRegion regionOf(const QRectF& mask, const QTransform& toPixels)
{
    if (toPixels.isRotating())
        return {toPixels.map(QPolygonF(mask)).toPolygon()};
    const QRectF box = toPixels.mapRect(mask);
    return QRect(box.topLeft().toPoint(), box.bottomRight().toPoint() - QPoint(1, 1));
}

/// Size and angle, without the place.
QTransform shapeOf(const QTransform& transform)
{
    return {transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0};
}

bool drawsAnything(const Clip& clip)
{
    return clip.picture() || (clip.design().lettering && !clip.text().isEmpty());
}

Rasters::Drawing drawingOf(const Clip& clip)
{
    if (const Picture* picture = clip.picture())
        return {.source = picture, .bounds = picture->bounds(), .file = picture->file(), .prepare = [picture] {
                    return [picture](QPainter& painter) { picture->draw(painter); };
                }};

    const Lettering* style = &*clip.design().lettering;
    return {
        .source = style, .text = clip.text(), .bounds = style->bounds(), .file = nullptr, .prepare = [style, &clip] {
            return
                [style, letters = style->lettersOf(clip.text())](QPainter& painter) { style->draw(painter, letters); };
        }};
}

} // namespace

QRect Compositor::draw(QSize pixels)
{
    QRegion changed;
    if (picture_.size() != pixels) {
        picture_ = QImage(pixels, background_.alpha() == UINT8_MAX ? QImage::Format_RGB32
                                                                   : QImage::Format_ARGB32_Premultiplied);
        changed = picture_.rect();
        layers_.clear(); // they may lie beyond the new picture
    }
    std::vector<Layer> layers = flatten();
    changed += differenceTo(layers);
    layers_ = std::move(layers);
    compose(changed);
    return changed.boundingRect();
}

Compositor::Placement Compositor::placed(const Clip& clip, Placement placement)
{
    placement.toPixels = clip.transform() * placement.toPixels;
    if (clip.design().stamp)
        placement.stamped = true;
    else if (placement.stamped)
        placement.toRaster = clip.transform() * placement.toRaster;
    else
        placement.toRaster = placement.toPixels; // the same steps, so the same numbers
    return placement;
}

Compositor::Placement Compositor::entered(const Clip& clip, Placement placement, bool asShown)
{
    placement.keptReady |= clip.keptReady();
    placement.opacity *= std::clamp(clip.alpha(), 0.0, 1.0);
    placement = placed(clip, std::move(placement));
    if ((!clip.visible() && !asShown) || placement.opacity == 0)
        placement.within = {};
    if (clip.mask())
        placement.within &= regionOf(*clip.mask(), placement.toPixels);
    if (clip.stencil())
        placement.within &= clip.stencil()(placement.toPixels.mapRect(clip.bounds()).toAlignedRect());
    return placement;
}

void Compositor::collect(const Clip& clip, Placement placement, Leaves& leaves, bool asShown)
{
    placement = entered(clip, std::move(placement), asShown);
    if (placement.within.isEmpty() && !placement.keptReady)
        return;

    if (drawsAnything(clip))
        leaves.emplace_back(&clip, placement);
    for (const Clip* child : clip.children())
        if (child->visible() || child->keptReady())
            collect(*child, placement, leaves);
}

void Compositor::readyAhead(const QTransform& toPixels)
{
    Leaves leaves;
    // As it would show, even if it or those that hold it up to `shownFrom` are hidden.
    const auto ready = [&](const Clip& clip, const Clip* shownFrom) {
        // Placed with the same steps as when it shows, so that its rasters are the same.
        std::vector<const Clip*> holders;
        for (const Clip* holder = clip.parent(); holder; holder = holder->parent())
            holders.push_back(holder);
        if (holders.empty() || holders.back() != &stage_.root())
            return;
        Placement placement{.toPixels = toPixels, .toRaster = toPixels, .within = picture_.rect()};
        bool shown = false;
        for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder) {
            shown |= *holder == shownFrom;
            placement = entered(**holder, std::move(placement), shown);
        }
        collect(clip, std::move(placement), leaves, true);
    };
    for (const Clip* standIn : stage_.standIns())
        ready(*standIn, nullptr);
    for (const Clip* kept : stage_.keptReady()) {
        ready(*kept, nullptr);
        for (const Clip* part : kept->children())
            if (!part->visible() && part->shownOnItsFrames())
                ready(*part, kept);
    }
    if (leaves.empty())
        return;

    std::vector<const Picture*> pictures;
    for (const auto& [clip, placement] : leaves)
        if (clip->picture())
            pictures.push_back(clip->picture());
    stage_.library().pictures().read(pictures);
    for (const auto& [clip, placement] : leaves)
        if (const auto request = requestOf(*clip, placement))
            rasters_.ready(request->drawing, request->shape, request->needed);
}

std::vector<Compositor::Layer> Compositor::flatten()
{
    const QTransform toPixels =
        QTransform::fromScale(picture_.width() / view_.width(), picture_.height() / view_.height())
            .translate(-view_.x(), -view_.y());
    Leaves leaves;
    collect(stage_.root(), {.toPixels = toPixels, .toRaster = toPixels, .within = picture_.rect()}, leaves);

    std::vector<const Picture*> pictures;
    for (const auto& [clip, placement] : leaves)
        if (clip->picture())
            pictures.push_back(clip->picture());
    stage_.library().pictures().read(pictures);

    std::vector<Layer> layers;
    for (const auto& [clip, placement] : leaves)
        if (auto layer = layerOf(*clip, placement))
            layers.push_back(std::move(*layer));
    // While the frame's own rasters are drawn, so that reading the files of what is about to show costs it nothing.
    rasters_.finish(cachedScreenfuls * picture_.sizeInBytes(), [&] { readyAhead(toPixels); });
    return layers;
}

std::optional<Compositor::Request> Compositor::requestOf(const Clip& clip, const Placement& placement)
{
    const Rasters::Drawing drawing = drawingOf(clip);
    const QTransform& world = placement.toPixels;
    const QTransform shape = shapeOf(placement.toRaster);
    const bool resampled = placement.stamped && !qFuzzyCompare(shape, shapeOf(world));
    const QPoint shift(int(std::floor(world.dx() + 0.5)), int(std::floor(world.dy() + 0.5)));
    const QTransform place = resampled ? shape.inverted() * world : QTransform::fromTranslate(shift.x(), shift.y());

    const QRect whole = shape.mapRect(drawing.bounds).toAlignedRect();
    const QRegion region =
        placement.within & (resampled ? place.mapRect(QRectF(whole)).toAlignedRect() : whole.translated(shift));
    if (whole.isEmpty() || (region.isEmpty() && !placement.keptReady))
        return std::nullopt;

    const QRect needed = resampled || placement.keptReady ? whole : region.boundingRect().translated(-shift);
    return Request{
        .drawing = drawing, .shape = shape, .place = place, .region = region, .needed = needed, .whole = whole};
}

std::optional<Compositor::Layer> Compositor::layerOf(const Clip& clip, const Placement& placement)
{
    const auto request = requestOf(clip, placement);
    if (!request)
        return std::nullopt;
    const auto raster = rasters_.get(request->drawing, request->shape, request->needed);
    if (placement.stamped)
        rasters_.ready(request->drawing, request->shape, request->whole);
    if (request->region.isEmpty())
        return std::nullopt;
    return Layer{.clip = &clip,
                 .raster = raster,
                 .place = request->place,
                 .region = request->region,
                 .opacity = placement.opacity};
}

QRegion Compositor::differenceTo(const std::vector<Layer>& layers) const
{
    std::unordered_map<const Clip*, const Layer*> gone;
    for (const Layer& layer : layers_)
        gone[layer.clip] = &layer;

    QRegion changed;
    for (const Layer& layer : layers) {
        if (const auto before = gone.find(layer.clip); before != gone.end() && *before->second == layer)
            gone.erase(before);
        else
            changed += layer.region.boundingRect();
    }
    for (const auto& [clip, layer] : gone)
        changed += layer->region.boundingRect();
    return changed;
}

void Compositor::compose(const QRegion& changed)
{
    const QRect box = changed.boundingRect();
    if (box.isEmpty())
        return;
    const int bands = std::min(1 + box.width() * box.height() / pixelsPerBand, QThread::idealThreadCount());
    uchar* const bits = picture_.bits();
    inParallel(bands, [&](std::size_t band) {
        const int top = box.top() + box.height() * int(band) / bands;
        const int bottom = box.top() + box.height() * int(band + 1) / bands;
        const QRect rows(0, top, picture_.width(), bottom - top);
        if (!rows.isEmpty())
            composeBand(QImage(bits + top * picture_.bytesPerLine(), rows.width(), rows.height(), picture_.format()),
                        rows.topLeft(), changed & rows);
    });
}

void Compositor::composeBand(QImage band, QPoint corner, QRegion open) const
{
    // From the top down, to find what shows; then from the bottom up, to draw it.
    std::vector<std::pair<const Layer*, QRegion>> showing;
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        const QRegion shown = open & layer->region;
        if (shown.isEmpty())
            continue;
        showing.emplace_back(&*layer, shown);
        if (layer->opacity == 1 && !layer->resampled() && !layer->raster->solid.isEmpty())
            open -= shown & layer->place.mapRect(layer->raster->solid);
    }
    std::ranges::reverse(showing);

    QPainter painter(&band);
    painter.translate(-corner);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : open)
        painter.fillRect(part, background_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    for (const auto& [layer, shown] : showing) {
        const Raster& raster = *layer->raster;
        painter.setOpacity(layer->opacity);
        if (layer->resampled()) {
            painter.save();
            painter.setClipRegion(shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setWorldTransform(layer->place, true);
            painter.drawImage(raster.area.topLeft(), raster.image);
            painter.restore();
            continue;
        }
        const QPoint origin = layer->place.map(raster.area.topLeft());
        for (const QRect& part : shown)
            painter.drawImage(part.topLeft(), raster.image, part.translated(-origin));
    }
}

QImage snapshot(Stage& stage, QSize pixels, const QRectF& view, const QColor& background)
{
    Compositor compositor(stage, view, background);
    compositor.draw(pixels);
    return compositor.picture();
}

} // namespace slot
