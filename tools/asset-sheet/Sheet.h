#pragma once

#include "stage/Library.h"

#include <QImage>

namespace slot {

struct SheetOptions {
    QString pose; ///< in the words of a key
    QString step; ///< the child whose frames are drawn, in place of the class's own
    std::vector<std::pair<int, int>> frames;
    std::optional<QRectF> crop;
    double scale = 1;
};

/// The frames of the classes side by side, each under its caption.
QImage drawSheet(Library& library, const QStringList& classNames, const SheetOptions& options);

} // namespace slot
