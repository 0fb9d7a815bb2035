#pragma once

#include <QString>

#include <stdexcept>

namespace slot {

/// An asset is broken, or is not what the code expects. The tests find these; nothing from outside can cause one.
struct AssetError : std::runtime_error {
    AssetError(const QString& where, const QString& reason) : runtime_error((where + ": " + reason).toStdString()) {}
};

} // namespace slot
