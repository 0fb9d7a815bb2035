#pragma once

#include "game/reel/BitmapFont.h"
#include "game/side/SideGame.h"

namespace slot::mirvendel {

/// Red or black, for as long as the player is right and dares.
class RiskGame final : public SideGame {
public:
    RiskGame(GameReel& reelGame, Money win);
    ~RiskGame();

    /// A stand-in for its screen: see `SideGame::rehearse`.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame);

    Task<Money> play();

private:
    Task<int> guess();
    void showResult(int attempt, const QString& color, const QString& outcome);

    BitmapFont riskPrize_;
    Money totalWin_;
};

} // namespace slot::mirvendel
