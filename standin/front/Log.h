#pragma once

#include <QString>

#include <functional>

namespace slot::standin {

/// Takes one line for each thing served. No line holds account data.
using Log = std::function<void(const QString&)>;

} // namespace slot::standin
