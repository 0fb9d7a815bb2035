#include "stage/Pictures.h"

#include "stage/AssetError.h"
#include "stage/Parallel.h"

#include <set>

namespace slot {

Picture::Picture(Pictures& store, QString fileName, QString id)
    : store_(store), fileName_(std::move(fileName)), id_(std::move(id)), file_(store.files_[fileName_])
{
}

QRectF Picture::bounds() const
{
    if (!bounds_)
        store_.read(std::array{this});
    if (!bounds_)
        throw AssetError(fileName_ + ".svg", file_.svg.isValid() ? "no picture " + id_ : "cannot be read");
    return bounds_->adjusted(-1, -1, 1, 1);
}

const Picture& Pictures::get(const QString& source)
{
    return pictures_.try_emplace(source, *this, source.section('#', 0, 0), source.section('#', 1)).first->second;
}

void Pictures::read(std::span<const Picture* const> pictures)
{
    std::map<QString, std::set<const Picture*>> files;
    for (const Picture* picture : pictures)
        if (!picture->bounds_)
            files[picture->fileName_].insert(picture);

    inParallel(files.size(), [&](std::size_t index) {
        const auto& [fileName, unmeasured] = *std::next(files.cbegin(), std::ptrdiff_t(index));
        SvgFile& file = (*unmeasured.begin())->file_;
        const std::scoped_lock drawing(file.busy); // the file may be drawing pictures made ahead
        QSvgRenderer& svg = file.svg;
        if (!svg.isValid())
            svg.load(root_ + '/' + fileName + ".svg");
        for (const Picture* picture : unmeasured)
            if (svg.elementExists(picture->id_))
                picture->bounds_ = svg.boundsOnElement(picture->id_);
    });
}

} // namespace slot
