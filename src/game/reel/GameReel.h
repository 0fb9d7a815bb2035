#pragma once

#include "cashier/Cashier.h"
#include "game/reel/GameTable.h"
#include "game/reel/SpinResult.h"

#include <deque>

namespace slot {

/// The reel screen of every native game. `playRound` tells a whole round, from the press to the settled credit.
class GameReel : public Main {
public:
    /// The frames of the message below the reels.
    enum class Message { risk = 1, spinning, takeOrRisk, idle, winLine };

    void init() override { scope.run(initGame()); }
    bool inaction() const override { return inaction_; }

    // What the risk and bonus games work with

    Money credit() const { return purse_.credit(); }
    const Bets& bets() const { return bets_; }
    Scoreboard& scoreboard() const { return *scoreboard_; }
    void set_bottom_message(Message message) const { mc["msg"].gotoAndStop(int(message)); }
    /// Stand-ins for what the reel screen shows anew when a side game hands back to it: the markers of the lines
    /// played, and the message of a player who may spin.
    std::vector<std::unique_ptr<Clip>> rehearseReturn() const;

    GameRoot& root;
    Clip& mc;
    SoundGame snd;
    Button btn;

protected:
    /// What the figures around the reels may react to.
    enum class Moment { loaded, spinStarted, bonusCame, winCame, nothingCame, winTaken };

    GameReel(GameRoot& gameRoot, const GameTable& table, std::unique_ptr<Scoreboard> scoreboard);
    GameReel(GameRoot& gameRoot, const GameTable& table);

    virtual void react(Moment moment) = 0;
    /// Plays the bonus symbols' tiles.
    virtual Script startBonus(const std::vector<Clip*>& tiles);

    // Each gives the whole sum that it adds to the credit.
    virtual Task<Money> double_game(const SpinResult& spin) = 0;
    virtual Task<Money> bonus_game(const SpinResult& spin) = 0;
    /// Stand-ins for the screens that `bonus_game` and `double_game` open, which make them ready while the reels stop.
    virtual std::unique_ptr<Clip> rehearseBonus() = 0;
    virtual std::unique_ptr<Clip> rehearseRisk() = 0;

private:
    Script initGame();
    Script fadeLoadingScreen();
    template <typename Result>
    Task<Result> ask(RequestRecord request, const Refusal& refusal);

    void init_buttons();
    void bindSpinButtons();
    void bindCash();
    void becomeReady();
    /// Whether the player may open a screen from the reels with the next press: those screens are drawn meanwhile.
    void standBy(bool idle);
    void update();
    Cashier::Host cashierHost();

    void start_game_reel();
    Script playRound();
    Task<SpinResult> spinReels();
    Script stopReels(const SpinResult& spin);
    std::vector<Clip*> bonusTiles(const SpinResult& spin) const;

    Script playBonus(const SpinResult& spin, const std::vector<Clip*>& tiles);
    Script playWin(const SpinResult& spin);
    void endWithoutWin(const Standing& standing);

    Script showWinLines(const SpinResult& spin);
    Script getWinSpin(Money win);
    Script returnInGameReel(Money win);
    Script countIn(Money win, int quietTicks);
    void deinit();

    const GameTable& table_;
    std::unique_ptr<Scoreboard> scoreboard_;
    std::deque<Reels> reels_;
    Bets bets_;
    Help help_;
    Purse purse_;
    JackpotPage jackpotPage_;
    Cashier cashier_;
    bool inaction_ = true;

protected:
    Scope scope; // last, so that it ends first
};

/// The `prepare` of a native game.
template <std::derived_from<GameReel> Game>
std::unique_ptr<Main> prepare(GameRoot& root)
{
    return std::make_unique<Game>(root);
}

} // namespace slot
