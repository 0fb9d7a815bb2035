#pragma once

#include "shell/Account.h"

namespace slot {

class GameRoot;

/// A game's account, configuration and online state.
class Auth : Pinned {
public:
    explicit Auth(GameRoot& root);

    /// Comes back once the game has its account and its texts, and not at all if it cannot have them.
    Script init();

    /// The report goes out even if the game is left meanwhile only when it `outlivesGame`.
    void setOnline(bool online, bool outlivesGame = false);

private:
    Script configLoad();

    GameRoot& root_;
    Account user_;
    Scope reports_;
};

} // namespace slot
