#pragma once

#include "game/side/CardGame.h"

namespace slot {

/// The card game over the reels, dealt card by card to music.
class RiskGame final : public CardGame {
public:
    RiskGame(GameReel& reelGame, const Frame& frame, const SpinResult& spin);
    ~RiskGame() override;

private:
    Script init_round(int dealerCard, Money win) override;
    void showOutcome(const Step& step) override;

    int attempt_ = 0;
    int soundId_ = 0;
};

} // namespace slot
