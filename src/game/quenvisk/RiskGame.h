#pragma once

#include "game/quenvisk/DigitBoard.h"
#include "game/side/CardGame.h"

namespace slot::quenvisk {

/// The card game on a table of its own, dealt all at once.
class RiskGame final : public CardGame {
public:
    RiskGame(GameReel& reelGame, const SpinResult& spin);

    /// A stand-in for its screen: see `SideGame::rehearse`.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame);

private:
    Script init_round(int dealerCard, Money win) override;
    void showOutcome(const Step& step) override;
    void showCard(int place, int card) const override;
    void showStake(Money win);

    DigitBoard txt_{mc};
    Handle flourish_; ///< the owl's, drawn ahead frame by frame, as its wings and the gear turn anew on each
};

} // namespace slot::quenvisk
