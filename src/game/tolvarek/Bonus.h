#pragma once

#include "game/side/SideGame.h"
#include "game/side/Walk.h"

namespace slot::tolvarek {

/// The prisoner lifts five stones, and each clears a row of the rubble. A stone with nothing under it brings the
/// rubble down on him; the shovel digs him out once.
class Bonus final : public SideGame {
public:
    explicit Bonus(GameReel& reelGame);
    ~Bonus();

    /// A stand-in for its screen, with the figures that it opens with.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame);

    Task<BonusOutcome> play();

private:
    /// How its screen opens, on the screen or its stand-in.
    static void showFigures(Clip& screen, const GameReel& reelGame);

    Script zekUpAnim();
    Script zekMovieAnim();
    Task<Prize> selectKamen();
    Script upperKamenAnim();
    Script showPrize(Prize prize, Clip& row);
    Script zekZavalAnim(Clip& row);
    Script lopataAnim();

    void standUp();
    void placeZek();
    void showStones(bool shown) const { showAll("k_", 1, Walk::places, shown); }

    Clip& zek_ = mc["zek"];
    Walk walk_{btn};
    Money totalWin_ = 0;
};

} // namespace slot::tolvarek
