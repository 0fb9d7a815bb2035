#pragma once

#include "stage/FrameTable.h"

// What moves alike on more than one of the game's screens.
namespace slot::tolvarek {

constexpr FrameTable arrSmokeAnim{hold(1, 9), 2, range(2, 7), 7, hold(1, 17)};
constexpr FrameTable arrMentAnim{1, 1, 2};

} // namespace slot::tolvarek
