#pragma once

#include "shell/Account.h"

namespace slot {

/// One game of the list, and where its tile lies.
struct ListedGame {
    QString name;
    QPointF pos;
};

using GameListRow = std::vector<ListedGame>;

/// What the lobby is built from.
struct Configuration {
    QString balance;
    QString jackpot;
    std::vector<GameListRow> arrGameList;
};

/// The lobby's start: the account, and then the configuration.
class Init : Pinned {
public:
    explicit Init(AppRoot& root);

    /// Also sets the root's mode, its cashier flag and the deposit limits. If it fails, it tells the player, closes
    /// the application and does not come back.
    Task<Configuration> init();

private:
    AppRoot& root_;
    Account user_;
};

} // namespace slot
