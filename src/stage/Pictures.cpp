/*
 * Lends SVG renderers to the threads that measure and draw pictures. `get` only lists a picture;
 * `bounds` has it read if nothing has measured it yet, by way of `read`, `byFile` and `measure`,
 * and `draw` then renders into the stored bounds. Measuring and drawing both borrow through
 * `SvgFile::use`. `measured_` publishes `bounds_` to other threads, and where both locks are held,
 * `listing_` is taken before a file's `busy_`.
 */
#include "stage/Pictures.h"

#include "stage/AssetError.h"
#include "stage/Parallel.h"

#include <algorithm>
#include <set>

namespace slot {

void SvgFile::use(const std::function<void(QSvgRenderer&)>& work)
{
    std::unique_ptr<QSvgRenderer> renderer;
    {
        std::unique_lock lock(busy_);
        freed_.wait(lock, [this] { return !idle_.empty() || made_ < renderers; });
        // Counted under the lock, before it is made outside: with three made and none idle, the
        // first of two threads takes the fourth place and the second waits.
        if (idle_.empty())
            ++made_;
        else
            renderer = std::move(idle_.back()), idle_.pop_back();
    }
    if (!renderer) // read here, so that a thread that draws pays for its own
        renderer = std::make_unique<QSvgRenderer>(path_);
    work(*renderer);
    {
        const std::scoped_lock lock(busy_);
        idle_.push_back(std::move(renderer));
    }
    freed_.notify_one();
}

// With three made and all idle, one stays and `made_` falls to 1. With three made and two idle,
// both go, since the busy one will come back. The caller destroys them, after `busy_` is released.
std::vector<std::unique_ptr<QSvgRenderer>> SvgFile::shed(bool all)
{
    const std::scoped_lock lock(busy_);
    const bool noneBusy = std::ssize(idle_) == made_;
    const auto kept = std::ptrdiff_t(noneBusy && !idle_.empty() && !all ? 1 : 0);
    made_ -= int(std::ssize(idle_) - kept);
    std::vector<std::unique_ptr<QSvgRenderer>> shed(std::make_move_iterator(idle_.begin() + kept),
                                                    std::make_move_iterator(idle_.end()));
    idle_.resize(std::size_t(kept));
    return shed;
}

// Needs `listing_` held, as `get` does, since it may add to `files_`. The reference lasts because
// a map does not move its elements.
Picture::Picture(Pictures& store, QString fileName, QString id)
    : store_(store),
      fileName_(std::move(fileName)),
      id_(std::move(id)),
      file_(store.files_.try_emplace(fileName_, store.root_ + '/' + fileName_ + ".svg").first->second)
{
}

void Picture::draw(QPainter& painter) const
{
    file_.use([&](QSvgRenderer& svg) { svg.render(&painter, id_, bounds_); });
}

QRectF Picture::bounds() const
{
    if (!measured_.load(std::memory_order_acquire))
        store_.read(std::array{this});
    // Still unmeasured after reading, so either the file is invalid or it lacks the element.
    if (!measured_.load(std::memory_order_acquire)) {
        bool readable = false;
        file_.use([&](const QSvgRenderer& svg) { readable = svg.isValid(); });
        throw AssetError(fileName_ + ".svg", readable ? "no picture " + id_ : "cannot be read");
    }
    return bounds_.adjusted(-1, -1, 1, 1);
}

const Picture& Pictures::get(const QString& source)
{
    const std::scoped_lock lock(listing_);
    return pictures_.try_emplace(source, *this, source.section('#', 0, 0), source.section('#', 1)).first->second;
}

Pictures::Unmeasured Pictures::byFile(std::span<const Picture* const> pictures)
{
    Unmeasured files;
    for (const Picture* picture : pictures)
        if (!picture->measured_.load(std::memory_order_acquire))
            files[&picture->file_].insert(picture);
    return files;
}

void Pictures::measure(SvgFile& file, const std::set<const Picture*>& pictures)
{
    file.use([&](const QSvgRenderer& svg) {
        for (const Picture* picture : pictures) {
            if (!svg.elementExists(picture->id_))
                continue;
            const QRectF bounds = svg.boundsOnElement(picture->id_);
            const std::scoped_lock lock(measuring_);
            // Two threads may measure the same picture. Only the first writes `bounds_`, because
            // others read it without a lock once the flag is set.
            if (!picture->measured_.load(std::memory_order_relaxed)) {
                picture->bounds_ = bounds;
                picture->measured_.store(true, std::memory_order_release);
            }
        }
    });
}

void Pictures::read(std::span<const Picture* const> pictures)
{
    const Unmeasured files = byFile(pictures);
    inParallel(files.size(), [&](std::size_t index) {
        const auto& [file, unmeasured] = *std::next(files.cbegin(), std::ptrdiff_t(index));
        measure(*file, unmeasured);
    });
}

void Pictures::readAll(const std::atomic<bool>& stop)
{
    // Copied out so that `get` is not blocked during the reading; pictures named after this are
    // left out.
    std::vector<const Picture*> named;
    {
        const std::scoped_lock lock(listing_);
        for (const auto& [source, picture] : pictures_)
            named.push_back(&picture);
    }
    for (const auto& [file, unmeasured] : byFile(named)) {
        if (stop)
            return;
        measure(*file, unmeasured);
    }
}

std::vector<std::unique_ptr<QSvgRenderer>> Pictures::idle()
{
    std::vector<std::unique_ptr<QSvgRenderer>> idle;
    const std::scoped_lock lock(listing_);
    for (auto& [name, file] : files_)
        std::ranges::move(file.shed(true), std::back_inserter(idle));
    return idle;
}

std::vector<std::unique_ptr<QSvgRenderer>> Pictures::spare(const QStringList& unused)
{
    const auto isUnused = [&unused](const QString& file) {
        // The slash keeps folder "cat" from matching "cats/x".
        return std::ranges::any_of(unused, [&file](const QString& folder) { return file.startsWith(folder + '/'); });
    };
    std::vector<std::unique_ptr<QSvgRenderer>> spare;
    const std::scoped_lock lock(listing_);
    for (auto& [name, file] : files_)
        std::ranges::move(file.shed(isUnused(name)), std::back_inserter(spare));
    return spare;
}

} // namespace slot
