#pragma once

#include "standin/rules/Account.h"

namespace slot::standin {

/// Moves play money in and out of the "real" purses. It keeps no card or wallet number.
class Cashier {
public:
    static constexpr int minPay = 1000;
    static constexpr int maxPay = 14000;

    /// The account must stay where it is until its order is redeemed.
    QJsonObject payIn(Account& account, const QJsonObject& request);
    bool redeem(const QJsonValue& order);
    static QJsonObject payOut(Account& account, const QJsonObject& request);

private:
    struct Order {
        Account& account;
        Money sum;
    };

    std::map<QString, Order> openOrders_;
    qint64 lastOrder_ = 100'000;
};

} // namespace slot::standin
