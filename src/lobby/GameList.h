#pragma once

#include "lobby/Init.h"
#include "scroll/ScrollController.h"

namespace slot {

/// The tiles of the games, in a list that scrolls.
class GameList : Pinned {
public:
    using Select = std::function<void(const QString& game)>;

    GameList(Clip& lobby, const std::vector<GameListRow>& arrGameList, Select select);

    /// A game without a picture has no tile, but counts.
    int countgame() const { return countgame_; }

private:
    void addTile(Clip& listGame, const ListedGame& game);

    Select select_;
    int countgame_ = 0;
    std::optional<ScrollController> scroll_;
    Scope scope_;
};

} // namespace slot
