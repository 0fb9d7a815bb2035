#pragma once

#include "standin/rules/Game.h"

namespace slot::standin {

using Reel = std::array<int, rowCount>;
using Window = std::array<Reel, reelCount>;

/// No reel shows a symbol twice: the client has one tile of each.
Window drawWindow(const Game& game, Dice& dice);
bool startsBonus(const Game& game, const Window& window);
/// What a line, counted from 0, pays in bets per line.
int linePay(const Game& game, const Window& window, int line);

} // namespace slot::standin
