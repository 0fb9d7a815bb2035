#pragma once

#include "game/reel/BitmapFont.h"
#include "game/reel/SoundGame.h"

// What the game's risk, bonus and super bonus screens share.
namespace slot::mirvendel {

constexpr BitmapFont::Font BonusGlimpFont{"BonusGlimpFont", {3, 8, 3, 3, 3, 3, 3, 2, 2, 3}};

constexpr Cue scatter{"Glimp", 0.4};
constexpr Cue countingPrize{"TakeWin", 0.6, 20ms, Cue::endless};

} // namespace slot::mirvendel
