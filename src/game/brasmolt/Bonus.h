#pragma once

#include "game/side/SideGame.h"

namespace slot::brasmolt {

/// The devil's visit, in three stages with a file each: open barrels, stake what was in them, and risk it all on
/// his cards.
class Bonus final : public SideGame {
public:
    Bonus(GameReel& reelGame, std::vector<int> prizeArr);
    ~Bonus();

    /// A stand-in for its screen, with the figures that it opens with.
    static std::unique_ptr<Clip> rehearse(GameReel& reelGame);

    Task<Money> play();

private:
    /// How its screen opens, on the screen or its stand-in.
    static void showFigures(Clip& screen, const GameReel& reelGame);

    static constexpr int barrels = 5;
    static constexpr int empty = 0;
    static constexpr int leave = -1; ///< `start`, among the barrels of a choice

    /// The frames of the bonus's own message.
    enum Message { guessCard = 3, openBarrels = 6, stakeItems = 7 };

    Script devilUpAnim();
    Task<int> pickRope(std::vector<int> offered, bool mayLeave);
    void addToShownTotal(Money gain);

    // Barrels.cpp
    Script playBarrels();
    Script barrelShowAnim();
    int nextPrize();
    void explodeBarrel(int barrel);
    Clip& showContent(int barrel, int item);
    Script openBarrel(int barrel, int item);
    Script fakeBarrel(int barrel, int item, Duration delay);

    // Tiles.cpp
    Task<bool> playTiles();
    Script xBetShow(Clip& content, int item, Money xBet);

    // DevilCard.cpp
    Script playCards();
    Script gerlAnim();
    Script devilRiskAnim();
    Task<int> selectCard(Clip& card);
    Script showRightGuess(Clip& card);
    Script showWrongGuess(Clip& card);

    std::vector<int> prizeArr_; // in the order of opening
    std::size_t attempt_ = 0;
    std::map<int, int> openedBarrels_; // the items won and not yet staked, by barrel
    Money totalWin_ = 0;
    Scope devil_{scope.clock()};
};

} // namespace slot::brasmolt
