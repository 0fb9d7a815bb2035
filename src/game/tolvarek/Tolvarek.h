#pragma once

#include "game/frame/GameRoot.h"

namespace slot {

/// A comic escape from an island fortress.
extern const NativeGame Tolvarek;

} // namespace slot
