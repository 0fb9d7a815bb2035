#include "stage/Rasters.h"

#include "stage/Parallel.h"
#include "stage/Pictures.h"
#include "stage/PixelBlocks.h"

#include <map>

namespace slot {
namespace {

constexpr qsizetype smallRaster = 128 * 128;
constexpr qsizetype largestWholeRaster = 4096 * 2048; // the back of a list can be any length
constexpr qsizetype bytesPerPixel = 4;
constexpr qsizetype handedOnBytes = 1 << 20; // fewer are let go at once, for less than a thread of their own costs
constexpr int backgroundPriority = -1;
constexpr int groupsPerFile = SvgFile::renderers;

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

bool isReady(const std::shared_future<void>& made)
{
    return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

Rasters::~Rasters()
{
    // The background draws into rasters and from files that may not outlast this.
    std::unique_lock lock(background_.lock);
    background_.jobs.clear();
    background_.ended.wait(lock, [this] { return background_.workers == 0; });
}

Rasters::Id Rasters::idOf(const Drawing& drawing, const QTransform& toPixels)
{
    constexpr double steps = 4096;
    return {drawing.source,
            drawing.text,
            {qRound(toPixels.m11() * steps), qRound(toPixels.m12() * steps), qRound(toPixels.m21() * steps),
             qRound(toPixels.m22() * steps)}};
}

QRect Rasters::areaOf(const Drawing& drawing, const QTransform& toPixels, const QRect& needed, const Kept& kept)
{
    // Much of a backdrop lies outside its frame for good. Only if more of it is asked for later is it made whole.
    const QRect whole = toPixels.mapRect(drawing.bounds).toAlignedRect();
    const bool madeWhole = pixelsOf(whole) < (kept.raster || !kept.ahead.empty() ? largestWholeRaster : smallRaster);
    return madeWhole ? whole | needed : needed;
}

std::shared_ptr<const Raster> Rasters::get(const Drawing& drawing, const QTransform& toPixels, const QRect& needed)
{
    Kept& kept = kept_[idOf(drawing, toPixels)];
    if (!kept.owner)
        kept.owner = drawing.owner;
    kept.lastRound = round_;
    if (kept.raster && kept.raster->area.contains(needed))
        return kept.raster;
    // Only once the one there will not do, when a frame would have made a new one: that one.
    if (const auto ahead = std::ranges::find_if(kept.ahead, [&](const auto& made) { return holds(*made, needed); });
        ahead != kept.ahead.end()) {
        const std::shared_ptr<Ahead> taken = *ahead;
        kept.ahead.erase(ahead);
        if (!isReady(taken->made))
            add(jobs_, taken->file, taken); // it is made now, unless the background has begun it
        // Whatever went wrong in the making goes on from the frame.
        awaited_.push_back(taken->made);
        kept.raster = taken->job.raster;
        return kept.raster;
    }

    kept.raster = std::make_shared<Raster>(Raster{.area = areaOf(drawing, toPixels, needed, kept)});
    kept.ahead.clear();
    add(jobs_, drawing.file, Job{kept.raster, toPixels, drawing.prepare()});
    return kept.raster;
}

void Rasters::ready(const Drawing& drawing, const QTransform& toPixels, const QRect& needed, bool inOrder)
{
    Kept& kept = kept_[idOf(drawing, toPixels)];
    if (!kept.owner)
        kept.owner = drawing.owner;
    // One that a frame made ages as if nothing had been made ahead, and goes as soon, since the rounding of a new
    // one, which depends on where it starts, could differ a little; unless a new one would be the same, and is then
    // kept while it is readied.
    if (kept.raster && kept.raster->area.contains(needed)) {
        if (kept.raster->area == areaOf(drawing, toPixels, needed, {}))
            kept.lastRound = std::max(kept.lastRound, round_);
        return;
    }
    kept.lastRound = std::max(kept.lastRound, round_);
    if (std::ranges::any_of(kept.ahead, [&](const auto& made) { return holds(*made, needed); }))
        return;

    // Of the same size as one that a frame would make, since the rounding of a drawing depends on where it starts.
    const auto raster = std::make_shared<Raster>(Raster{.area = areaOf(drawing, toPixels, needed, kept)});
    if (std::exchange(kept.aheadRound, round_) != round_ || !inOrder)
        kept.ahead.clear();
    ahead_.push_back(
        kept.ahead.emplace_back(std::make_shared<Ahead>(Job{raster, toPixels, drawing.prepare()}, drawing.file)));
}

Rasters::Coming Rasters::coming(const Drawing& drawing, const QTransform& toPixels, const QRect& needed) const
{
    const auto kept = kept_.constFind(idOf(drawing, toPixels));
    if (kept == kept_.cend())
        return {};
    if (kept->raster && kept->raster->area.contains(needed)) // every one that a frame asked for is made by its end
        return {.raster = kept->raster};
    const auto ahead = std::ranges::find_if(kept->ahead, [&](const auto& made) { return holds(*made, needed); });
    if (ahead == kept->ahead.end())
        return {};
    if (isReady((*ahead)->made))
        return {.raster = (*ahead)->job.raster};
    return {.raster = (*ahead)->job.raster, .made = [taken = *ahead] {
                run(taken);
                taken->made.get();
            }};
}

void Rasters::finish(qsizetype budget, const std::function<void()>& meanwhile)
{
    const Batch files = std::exchange(jobs_, {});
    madeLast_ = 0;
    pixelsMadeLast_ = 0;
    for (const Group& group : files)
        for (const Task& task : group.tasks)
            if (const Job* job = std::get_if<Job>(&task)) {
                ++madeLast_;
                pixelsMadeLast_ += pixelsOf(job->raster->area);
            }
    const bool own = !files.empty();
    {
        const Handle paused = own ? pauseBackground() : Handle();
        inParallel(
            files.size(), [&files](std::size_t index) { run(files[index]); }, meanwhile);
        std::exception_ptr failure;
        for (const std::shared_future<void>& made : std::exchange(awaited_, {})) {
            try {
                made.get();
            } catch (...) {
                failure = failure ? failure : std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    const bool aheadStarted = startAhead();
    if (std::exchange(forgetting_, false))
        trim(0);
    else if (own || aheadStarted)
        trim(budget);
    ++round_;
}

qsizetype Rasters::pixelsKept() const
{
    qsizetype pixels = 0;
    for (const Kept& kept : kept_) {
        pixels += kept.raster ? pixelsOf(kept.raster->area) : 0;
        for (const auto& ahead : kept.ahead)
            pixels += pixelsOf(ahead->job.raster->area);
    }
    return pixels;
}

void Rasters::add(Batch& batch, const void* file, Task task)
{
    Group* fewest = nullptr;
    int groups = 0;
    for (Group& group : batch) {
        if (!file || group.file != file)
            continue;
        ++groups;
        if (!fewest || group.tasks.size() < fewest->tasks.size())
            fewest = &group;
    }
    if (fewest && groups >= groupsPerFile)
        fewest->tasks.push_back(std::move(task));
    else
        batch.push_back({file, {std::move(task)}});
}

void Rasters::run(const Group& group)
{
    for (const Task& task : group.tasks)
        if (const Job* job = std::get_if<Job>(&task))
            job->run();
        else
            run(std::get<std::shared_ptr<Ahead>>(task));
}

void Rasters::run(const std::shared_ptr<Ahead>& ahead)
{
    if (ahead->taken.exchange(true))
        return;
    try {
        // One made ahead that nothing keeps any more, neither as a raster nor as one to come, is not coming.
        if (ahead->job.raster.use_count() > 1 || ahead.use_count() > 1)
            ahead->job.run();
        ahead->done.set_value();
    } catch (...) { // for whoever waits for it, on whichever thread
        ahead->done.set_exception(std::current_exception());
    }
}

bool Rasters::startAhead()
{
    if (ahead_.empty())
        return false;
    const std::scoped_lock lock(background_.lock);
    for (std::shared_ptr<Ahead>& ahead : std::exchange(ahead_, {}))
        background_.jobs.push_back(std::move(ahead));
    startWorkers();
    return true;
}

void Rasters::startWorkers()
{
    // Half the threads at most, however many frames have added to it, so that a frame finds threads free for its own
    // work.
    const int most = std::max(1, QThreadPool::globalInstance()->maxThreadCount() / 2);
    for (; !background_.paused && background_.workers < most && std::ssize(background_.jobs) > background_.workers;
         ++background_.workers)
        QThreadPool::globalInstance()->start([this] { work(); }, backgroundPriority);
}

Handle Rasters::pauseBackground()
{
    const std::scoped_lock lock(background_.lock);
    if (std::exchange(background_.paused, true))
        return {}; // the one who paused it first goes on with it
    return Handle([this] {
        const std::scoped_lock lock(background_.lock);
        background_.paused = false;
        startWorkers();
    });
}

void Rasters::work()
{
    std::unique_lock lock(background_.lock);
    while (!background_.jobs.empty() && !background_.paused) {
        const std::shared_ptr<Ahead> ahead = std::move(background_.jobs.front());
        background_.jobs.pop_front();
        lock.unlock();
        run(ahead);
        lock.lock();
    }
    --background_.workers;
    background_.ended.notify_all();
}

void Rasters::trim(qsizetype budget)
{
    std::vector<Kept> gone;
    // Made ahead for something that nothing readies any more, and that did not show: it is not coming.
    for (Kept& kept : kept_)
        if (kept.lastRound < round_ && !kept.ahead.empty())
            gone.push_back({.ahead = std::exchange(kept.ahead, {})});
    kept_.removeIf([](const auto& entry) { return !entry.value().raster && entry.value().ahead.empty(); });

    std::map<std::uint64_t, qsizetype, std::greater<>> bytesByRound;
    for (const Kept& kept : std::as_const(kept_)) { // by their areas, since an image may be in the making
        qsizetype& bytes = bytesByRound[kept.lastRound];
        bytes += kept.raster ? pixelsOf(kept.raster->area) * bytesPerPixel : 0;
        for (const auto& ahead : kept.ahead)
            bytes += pixelsOf(ahead->job.raster->area) * bytesPerPixel;
    }

    std::uint64_t oldest = round_;
    for (const auto& [round, bytes] : bytesByRound) {
        budget -= bytes;
        if (budget >= 0)
            oldest = round;
    }
    for (auto kept = kept_.begin(); kept != kept_.end();)
        if (kept->lastRound < oldest) {
            gone.push_back(std::move(*kept));
            kept = kept_.erase(kept);
        } else {
            ++kept;
        }
    letGoOf(std::move(gone));
}

void Rasters::letGoOf(std::vector<Kept> gone)
{
    qsizetype goneBytes = 0;
    for (const Kept& kept : gone) {
        goneBytes += kept.raster ? pixelsOf(kept.raster->area) * bytesPerPixel : 0;
        for (const auto& ahead : kept.ahead)
            goneBytes += pixelsOf(ahead->job.raster->area) * bytesPerPixel;
    }
    // Whatever letting go of them takes, their images and what owned them, the frame need not wait for.
    if (goneBytes < handedOnBytes)
        return;
    if (lettingGo_.valid())
        lettingGo_.wait();
    lettingGo_ = aside_.then([gone = std::move(gone)]() mutable { gone.clear(); });
}

void Rasters::forget(const Drawing& drawing, const QTransform& toPixels)
{
    const auto kept = kept_.find(idOf(drawing, toPixels));
    if (kept == kept_.end() || kept->lastRound >= round_)
        return;
    std::vector<Kept> gone;
    gone.push_back(std::move(*kept));
    kept_.erase(kept);
    letGoOf(std::move(gone));
}

void Rasters::letGo(std::vector<std::shared_ptr<const Raster>> shown)
{
    qsizetype lastBytes = 0;
    for (const std::shared_ptr<const Raster>& raster : shown)
        lastBytes += raster && raster.use_count() == 1 ? raster->image.sizeInBytes() : 0;
    if (lastBytes >= handedOnBytes)
        (void)aside_.then([shown = std::move(shown)]() mutable { shown.clear(); });
}

void Rasters::Job::run() const
{
    QImage& image = raster->image = pixelBlocks::image(raster->area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);

    // Drawn through another image of the same pixels: an image keeps the engine that painted it, and the engine its
    // buffers, for as long as it lasts, which would leave them among the blocks of this thread's heap.
    QImage canvas(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(toPixels * QTransform::fromTranslate(-raster->area.x(), -raster->area.y()));
    draw(painter);
    painter.end();

    if (const QRect solid = solidPart(image); pixelsOf(solid) >= smallRaster)
        raster->solid = solid.translated(raster->area.topLeft());
}

} // namespace slot
