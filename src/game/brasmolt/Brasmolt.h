#pragma once

#include "game/frame/GameRoot.h"

namespace slot {

/// A tavern after midnight.
extern const NativeGame Brasmolt;

} // namespace slot
