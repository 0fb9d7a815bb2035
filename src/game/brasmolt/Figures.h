#pragma once

#include "core/Scope.h"
#include "stage/Animation.h"

// The figures of the tavern that the reel screen and the bonus screen both have.
namespace slot::brasmolt {

/// Some figures are a tall strip of pictures, `list`, behind a window. The table counts them from 0 at the top.
Script stripFrames(Clip& figure, const FrameTable& table, int pictureHeight, Duration period);
Script loopStripFrames(Clip& figure, const FrameTable& table, int pictureHeight, Duration period);

void startCatAndCandle(Clip& screen, Scope& scope);

} // namespace slot::brasmolt
