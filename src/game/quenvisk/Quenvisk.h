#pragma once

#include "game/frame/GameRoot.h"

namespace slot {

/// A clockwork vault.
extern const NativeGame Quenvisk;

} // namespace slot
