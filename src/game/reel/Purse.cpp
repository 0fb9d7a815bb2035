/*
 * Keeps the credit in step with the server by letting one money operation run at a time. Rounds
 * and `ask` each draw a number in `takeTurn` and wait until the turns before theirs have ended.
 * The balance poll draws none and gives way to whatever does.
 */
#include "game/reel/Purse.h"

namespace slot {

void Purse::update()
{
    if (credit_ < 1)
        credit_ = 0;
    board_.showCredit(credit_);
}

Script Purse::beginRound(Money stake)
{
    credit_ -= stake;
    update();
    // A reply settled while this round waits does not know of the stake yet. `settle` takes it
    // off: a balance of 100 with 10 waiting shows as 90.
    waitingStake_ = stake;
    co_await takeTurn();
    waitingStake_ = 0;
    inRound_ = true;
}

Task<ReplyRecord> Purse::ask(QString method)
{
    co_await takeTurn();
    const ReplyRecord reply = co_await root_.server.ask(root_.server.record(method));
    settle(reply);
    // Ended after settling, so the next turn starts from the new balance, and ended on a failed
    // reply too, or those waiting would never go on.
    endTurn();
    co_return reply;
}

void Purse::checkFunCredit()
{
    if (credit_ == 0 && !root_._mode)
        scope_.run(funReCash());
}

void Purse::startBalancePoll()
{
    scope_.every(3s, [this] {
        if (awaitsDeposit())
            scope_.run(getBalance());
    });
}

Script Purse::takeTurn()
{
    // The number drawn is how many turns must end first. With 2 taken and 1 ended, the newcomer
    // draws 2 and waits for one more end.
    const std::uint64_t before = turnsTaken_++;
    while (turnsEnded_ < before)
        co_await next(turnEnded_);
}

void Purse::endTurn()
{
    inRound_ = false;
    ++turnsEnded_;
    turnEnded_.emit();
}

void Purse::settle(const ReplyRecord& reply)
{
    if (!reply.ok())
        return;
    if (const auto balance = reply.number("balance")) {
        credit_ = *balance - waitingStake_;
        board_.showCredit(credit_);
    }
    root_.showJackpot(reply);
}

Script Purse::funReCash()
{
    ProgressDialog progresDialog(root_.dialogs());
    progresDialog.showProgress("Счет FUN исчерпан");
    co_await wait(3s);
    progresDialog.showProgress("Добавляем 5000 FUN");
    const ReplyRecord reply = co_await ask("funReCash");
    if (reply.ok())
        co_await wait(1s);
}

bool Purse::awaitsDeposit() const
{
    return credit_ < 1 && root_._mode && turnsTaken_ == turnsEnded_;
}

/// Takes no turn, as nothing should wait for it. An answer that something else has overtaken is dropped instead.
Script Purse::getBalance()
{
    const std::uint64_t turnsBefore = turnsTaken_;
    const ReplyRecord reply = co_await root_.server.askOnce(root_.server.record("getBalance"));
    // turnsTaken_ only grows, so an equal count means no turn began while the request was out.
    if (turnsTaken_ == turnsBefore && awaitsDeposit())
        settle(reply);
}

} // namespace slot
