#pragma once

#include "game/reel/BitmapFont.h"
#include "game/side/SideGame.h"
#include "game/side/Walk.h"

namespace slot::mirvendel {

/// Glimp hops along a row of lilies and jumps up to the next, four times. The crown saves him from one fall.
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

    /// A prize that hangs beside its row until it is counted.
    struct Badge {
        Prize prize;
        Clip* holder;
        BitmapFont xBetWin;
    };

    Task<bool> climb();
    Script glimpShowAnim();
    Script glimpMovieAnim();
    Task<Prize> selectRow();
    Script jump(const FrameTable& table, const Cue& sound);
    Script flyIn(Prize prize);
    Script drawPrizeCredits(Badge& badge);
    Script glimpSuperAnim();

    void placeGlimp();
    void wearCrown() { glimp_["korona"].setVisible(extralife_); }

    Clip& glimp_ = mc["glimp"];
    Walk walk_{btn};
    int attempt_ = 1; // the row that he stands on
    bool extralife_ = ref.bets().extralife();
    Money totalWin_ = 0;
    std::vector<Badge> badges_;
};

} // namespace slot::mirvendel
