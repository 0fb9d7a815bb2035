/*
 * Looks up a pay by game name; an unknown name, like a web game's, pays 0.
 */
#include "standin/rules/PayTables.h"

#include "standin/rules/Game.h"

namespace slot::standin {

int payFor(const QString& game, int symbol, int count)
{
    const Game* found = findGame(game);
    return found ? found->pay(symbol, count) : 0;
}

} // namespace slot::standin
