#pragma once

#include "game/side/SideGame.h"

namespace slot::tolvarek {

/// The escape: left or right, eight times over. Each prize adds a piece to the raft; an explosion ends it.
class SuperBonus final : public SideGame {
public:
    SuperBonus(GameReel& reelGame, Money winall);
    ~SuperBonus();

    /// A stand-in for its screen, as a bonus won whole opens it: see `SideGame::rehearse`.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame, Money winall);

    Task<Money> play();

private:
    static void showFigures(Clip& screen, const GameReel& reelGame, Money winall);

    Task<Clip*> bonusPlay();
    Script showPrize(Prize prize, Clip& side);
    Script explode(Clip& side);
    Script sailAway();
    Script winDrawFinish();
    void hideItems();

    std::array<Clip*, 2> sides_{&mc["line1"], &mc["line9"]}; // each is named after its button
    Money credits_ = whole(ref.credit());
    Money totalWin_;
    int attempt_ = 1;
};

} // namespace slot::tolvarek
