#pragma once

#include "game/frame/GameRoot.h"

namespace slot {

/// A moonlit marsh, and Glimp, who lives in it.
extern const NativeGame Mirvendel;

} // namespace slot
