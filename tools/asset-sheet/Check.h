#pragma once

#include "stage/Library.h"

namespace slot {

/// Everything that is wrong with the library's clips and SVG files, each with its file and reason.
QStringList checkAssets(Library& library, const QString& root);

} // namespace slot
