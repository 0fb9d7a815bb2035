#pragma once

#include "game/frame/GameRoot.h"
#include "game/reel/Scoreboard.h"

namespace slot {

/// The player's credit in a game.
///
/// A spin's balance leaves its win out, while every other balance has it in. Two replies that crossed would count a
/// win twice or not at all, so whatever moves money takes its turn: a whole round, a claim, a refill, a mode switch.
class Purse : Pinned {
public:
    Purse(GameRoot& root, Scoreboard& board) : root_(root), board_(board), scope_(root.clock()) {}

    Money credit() const { return credit_; }
    /// Shows the credit; less than 1 is nothing.
    void update();

    // A round

    /// Takes the stake at once, and waits for the round's turn.
    Script beginRound(Money stake);
    /// What the server says; it shows with the next update.
    void setBalance(Money balance) { credit_ = balance; }
    void addWin(Money win) { credit_ += win; }
    void endRound() { endTurn(); }
    bool inRound() const { return inRound_; }

    // Between rounds

    /// Sends a method that answers with a balance, in its turn, and shows that balance.
    Task<ReplyRecord> ask(QString method);
    /// Refills the play money if it has run out.
    void checkFunCredit();
    /// Looks for a deposit, from now on, whenever the real money has run out.
    void startBalancePoll();

private:
    Script takeTurn();
    void endTurn();
    void settle(const ReplyRecord& reply);
    Script funReCash();
    bool awaitsDeposit() const;
    Script getBalance();

    GameRoot& root_;
    Scoreboard& board_;
    Money credit_ = 0;
    Money waitingStake_ = 0; // off the credit already, but not yet known to the server
    bool inRound_ = false;
    std::uint64_t turnsTaken_ = 0;
    std::uint64_t turnsEnded_ = 0;
    Signal<> turnEnded_;
    Scope scope_;
};

} // namespace slot
