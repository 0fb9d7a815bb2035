#include "stage/Pictures.h"

#include "stage/AssetError.h"
#include "stage/Parallel.h"

#include <set>

namespace slot {

void SvgFile::use(const std::function<void(QSvgRenderer&)>& work)
{
    std::unique_ptr<QSvgRenderer> renderer;
    {
        std::unique_lock lock(busy_);
        freed_.wait(lock, [this] { return !idle_.empty() || made_ < renderers; });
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

void SvgFile::shed()
{
    const std::scoped_lock lock(busy_);
    const bool noneBusy = std::ssize(idle_) == made_;
    const std::size_t kept = noneBusy && !idle_.empty() ? 1 : 0;
    made_ -= int(idle_.size() - kept);
    idle_.resize(kept);
}

Picture::Picture(Pictures& store, QString fileName, QString id)
    : store_(store),
      fileName_(std::move(fileName)),
      id_(std::move(id)),
      file_(store.files_.try_emplace(fileName_, store.root_ + '/' + fileName_ + ".svg").first->second)
{
}

void Picture::draw(QPainter& painter) const
{
    file_.use([&](QSvgRenderer& svg) { svg.render(&painter, id_, *bounds_); });
}

QRectF Picture::bounds() const
{
    if (!bounds_)
        store_.read(std::array{this});
    if (!bounds_) {
        bool readable = false;
        file_.use([&](const QSvgRenderer& svg) { readable = svg.isValid(); });
        throw AssetError(fileName_ + ".svg", readable ? "no picture " + id_ : "cannot be read");
    }
    return bounds_->adjusted(-1, -1, 1, 1);
}

const Picture& Pictures::get(const QString& source)
{
    const std::scoped_lock lock(listing_);
    return pictures_.try_emplace(source, *this, source.section('#', 0, 0), source.section('#', 1)).first->second;
}

void Pictures::read(std::span<const Picture* const> pictures)
{
    std::map<QString, std::set<const Picture*>> files;
    for (const Picture* picture : pictures)
        if (!picture->bounds_)
            files[picture->fileName_].insert(picture);

    inParallel(files.size(), [&](std::size_t index) {
        const std::set<const Picture*>& unmeasured = std::next(files.cbegin(), std::ptrdiff_t(index))->second;
        (*unmeasured.begin())->file_.use([&](const QSvgRenderer& svg) {
            for (const Picture* picture : unmeasured)
                if (svg.elementExists(picture->id_))
                    picture->bounds_ = svg.boundsOnElement(picture->id_);
        });
    });
}

void Pictures::shed()
{
    const std::scoped_lock lock(listing_);
    for (auto& [name, file] : files_)
        file.shed();
}

} // namespace slot
