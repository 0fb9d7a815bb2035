#pragma once

#include "game/side/SideGame.h"

namespace slot::mirvendel {

/// Glimp goes where the lantern points. He may find up to five prizes there, and in the end always the crocodile.
class SuperBonus final : public SideGame {
public:
    SuperBonus(GameReel& reelGame, Money winall);
    ~SuperBonus();

    /// A stand-in for its screen, as a bonus won whole opens it: see `SideGame::rehearse`.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame, Money winall);

    Task<Money> play();

private:
    static void showFigures(Clip& screen, const GameReel& reelGame, Money winall);

    Script glazaAnim();
    Script fanarAnim();
    Script bonusPlay();
    Script glimpAnim(Prize prize);
    Script krokodilAnim();
    Script drawPrizeWon();

    Clip& showSide(int sideFrame, const QString& scene);

    Clip& fanar_ = mc["fanar"];
    Clip* kurs_ = nullptr; // the side that the lantern points at
    Money totalWin_;
};

} // namespace slot::mirvendel
