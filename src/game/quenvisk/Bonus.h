#pragma once

#include "game/side/SideGame.h"

namespace slot::quenvisk {

/// Five ropes turn the great wheel. Each pull replaces the total, or brings the bomb or the super bonus.
class Bonus final : public SideGame {
public:
    explicit Bonus(GameReel& reelGame);
    ~Bonus();

    /// A stand-in for its screen, with the figures that it opens with.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame);

    Task<Money> play();

private:
    /// How its screen opens, on the screen or its stand-in.
    static void showFigures(Clip& screen, const GameReel& reelGame);

    static constexpr int ropes = 5;
    static constexpr int collect = -1; ///< `start`, among the ropes of a choice

    Script loadingBonusIntro();
    /// Has the reel screen, hidden since the bonus began, drawn ahead from now until the bonus ends: a server nearby
    /// answers the report of the end at once.
    void readyReturn();
    /// Reports the end, and lets the last picture stand for a while.
    Script stopBonusGame(Duration deinitTime);

    // Wheel.cpp
    Script playWheel();
    Task<int> pickRope(bool mayCollect);
    Script generater(int turns, Money last);
    void showSymbol(Money value);
    void setTotal(Money xBet);
    Script collect_bonus();
    Script collect_bomba();

    // SuperBonus.cpp
    Script playSuperBonus(Money prizewin);
    /// Has what the super bonus shows drawn before it shows.
    std::vector<Handle> rehearseSuperBonus() const;
    void super_bonus();
    Task<int> pickBlackRope();
    void showPlates(int picked, Money prizewin);

    Money total_win_ = 0;
    Handle reelScreen_; ///< kept ready once the bonus is about to end
};

} // namespace slot::quenvisk
