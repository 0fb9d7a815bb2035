/*
 * Takes money into the real purse in two steps and pays it out in one. payIn() only opens an
 * order; the credit moves when redeem() is given that order's number. payOut() empties the purse
 * at once and remembers the sum.
 */
#include "standin/rules/Cashier.h"

#include "standin/rules/Reply.h"

namespace slot::standin {
namespace {

std::optional<QJsonObject> objection(const Account& account, const QJsonObject& request)
{
    // payOut() relies on this: past it, settle() and ledger() work on the real purse.
    if (!account.realMode)
        return refusal("В демо-режиме касса не работает.");
    if (const QJsonValue service = request["pstype"]; service != "visa" && service != "yandex" && service != "qiwi")
        return refusal("Неизвестный способ оплаты.");
    return std::nullopt;
}

} // namespace

QJsonObject Cashier::payIn(Account& account, const QJsonObject& request)
{
    if (const auto refused = objection(account, request))
        return *refused;

    // Whole sums only, which keeps every ledger exact.
    const Money sum = json::number(request["deposit"]).value_or(0);
    // A deposit that gave no number has become 0 and fails the minimum.
    if (sum < minPay || sum > maxPay || sum != whole(sum))
        return refusal(QString("Укажите целую сумму от %1 до %2 RUB.").arg(minPay).arg(maxPay));

    const QString order = QString::number(++lastOrder_);
    openOrders_.emplace(order, Order{account, sum});
    return ok({{"order", order}});
}

bool Cashier::redeem(const QJsonValue& order)
{
    // Taken out of the map before crediting, so an order redeemed twice pays once.
    const auto found = openOrders_.extract(json::text(order));
    if (!found)
        return false;

    const auto& [account, sum] = found.mapped();
    account.real.credit += sum;
    // Without this, a player who lost the new money would be told of the old payout again.
    account.lastPayOut = 0;
    return true;
}

QJsonObject Cashier::payOut(Account& account, const QJsonObject& request)
{
    if (const auto refused = objection(account, request))
        return *refused;
    if (request["vallet"].toString().isEmpty())
        return refusal("Укажите номер карты или кошелька.");

    // A request sent again finds the purse empty, and gets the answer that was lost.
    account.settle();
    // With 2500 credit the first request stores 2500 and leaves 0; a repeat skips this and reports
    // 2500 again.
    if (account.real.credit > 0)
        account.lastPayOut = std::exchange(account.real.credit, 0);
    if (account.lastPayOut == 0)
        return refusal("На счету нет средств для выплаты.");

    const QString message = "Выплата %1 RUB принята. Это тестовый сервер: настоящие деньги не переводятся.";
    return ok({{"message", message.arg(toText(account.lastPayOut))}, {"balance", account.ledger()}});
}

} // namespace slot::standin
