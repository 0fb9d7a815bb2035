#pragma once

#include "game/frame/GameRoot.h"

namespace slot {

/// The request whose answer could not be played.
struct ErrorRecord {
    int httpStatus = HttpResponse::ok;
    QString method;
    int bet = 0;
    int lines = 0;
};

/// Reports it to the server, tells the player, and leaves the game. It does not come back.
Script sendError(GameRoot& root, const ErrorRecord& errorEvents);

} // namespace slot
