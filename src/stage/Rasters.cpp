#include "stage/Rasters.h"

#include "stage/Parallel.h"

namespace slot {
namespace {

constexpr qsizetype smallRaster = 128 * 128;
constexpr qsizetype largestWholeRaster = 4096 * 2048; // the back of a list can be any length

qsizetype pixelsOf(const QRect& area)
{
    return qsizetype(area.width()) * area.height();
}

/// The unbroken run of opaque pixels around the middle of that row, within those columns.
QRect solidRun(const QImage& image, int y, const QRect& within)
{
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int middle = image.width() / 2;
    int left = middle;
    int right = middle - 1;
    while (right < within.right() && qAlpha(row[right + 1]) == UINT8_MAX)
        ++right;
    while (right >= middle && left > within.left() && qAlpha(row[left - 1]) == UINT8_MAX)
        --left;
    return {QPoint(left, y), QPoint(right, y)};
}

/// Grows an opaque rectangle from the middle, up and down, for as long as that makes it larger.
QRect solidPart(const QImage& image)
{
    QRect solid = solidRun(image, image.height() / 2, image.rect());
    for (const int step : {-1, 1}) {
        for (int y = (step < 0 ? solid.top() : solid.bottom()) + step; y >= 0 && y < image.height(); y += step) {
            const QRect run = solidRun(image, y, solid);
            const QRect grown(QPoint(run.left(), std::min(y, solid.top())),
                              QPoint(run.right(), std::max(y, solid.bottom())));
            if (pixelsOf(grown) <= pixelsOf(solid))
                break;
            solid = grown;
        }
    }
    return solid;
}

} // namespace

std::shared_ptr<const Raster> Rasters::get(const Drawing& drawing, const QTransform& toPixels, const QRect& needed)
{
    constexpr double steps = 4096;
    const Id id{drawing.source,
                drawing.text,
                {qRound(toPixels.m11() * steps), qRound(toPixels.m12() * steps), qRound(toPixels.m21() * steps),
                 qRound(toPixels.m22() * steps)}};
    auto& [raster, lastRound] = kept_[id];
    lastRound = round_;
    if (raster && raster->area.contains(needed))
        return raster;

    // Much of a backdrop lies outside its frame for good. Only if more of it is asked for later is it made whole.
    const QRect whole = toPixels.mapRect(drawing.bounds).toAlignedRect();
    const bool madeWhole = pixelsOf(whole) < (raster ? largestWholeRaster : smallRaster);
    raster = std::make_shared<Raster>(Raster{.area = madeWhole ? whole | needed : needed});
    jobs_[drawing.file].push_back({raster, toPixels, drawing.prepare()});
    return raster;
}

void Rasters::finish(qsizetype budget)
{
    const auto files = std::exchange(jobs_, {});
    inParallel(files.size(), [&files](std::size_t index) {
        for (const Job& job : std::next(files.begin(), std::ptrdiff_t(index))->second)
            job.run();
    });
    if (!files.empty())
        trim(budget);
    ++round_;
}

void Rasters::trim(qsizetype budget)
{
    std::map<std::uint64_t, qsizetype, std::greater<>> bytesByRound;
    for (const Kept& kept : std::as_const(kept_))
        bytesByRound[kept.lastRound] += kept.raster->image.sizeInBytes();

    std::uint64_t oldest = round_;
    for (const auto& [round, bytes] : bytesByRound) {
        budget -= bytes;
        if (budget >= 0)
            oldest = round;
    }
    kept_.removeIf([oldest](const auto& entry) { return entry.value().lastRound < oldest; });
}

void Rasters::Job::run() const
{
    QImage& image = raster->image = QImage(raster->area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(toPixels * QTransform::fromTranslate(-raster->area.x(), -raster->area.y()));
    draw(painter);
    painter.end();

    if (const QRect solid = solidPart(image); pixelsOf(solid) >= smallRaster)
        raster->solid = solid.translated(raster->area.topLeft());
}

} // namespace slot
