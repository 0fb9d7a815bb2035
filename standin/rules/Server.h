#pragma once

#include "standin/rules/Account.h"
#include "standin/rules/Cashier.h"
#include "standin/rules/Jackpot.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>

namespace slot::standin {

struct Options {
    std::uint32_t seed = 1;
    bool lucky = false; ///< wins, bonuses, super bonuses and jackpots come often
};

/// The rules of the game server and the push server, on play money and in memory. It does no I/O and reads no clock:
/// the same seed and the same requests give the same answers.
class Server {
public:
    explicit Server(Options options);

    /// `folder` is empty for the lobby, else the game's name.
    QJsonObject answer(const QString& folder, const QJsonObject& request);
    /// The answer to one push message, if it has one.
    std::optional<QJsonObject> push(const QJsonObject& message);
    /// Credits the order of a "payIn"; false if it is unknown or already paid.
    bool redeem(const QJsonValue& order);
    /// All that the account owns in its current mode: untaken wins included, an unclaimed jackpot not.
    double ledger(const QString& login) const;

private:
    QJsonObject enrol(const QJsonObject& request);
    Account* authenticate(const QJsonValue& login, const QJsonValue& password);

    std::optional<QJsonObject> serve(Account& account, const QJsonObject& request);
    QJsonObject play(Account& account, const Game& game, const QJsonObject& request);
    QJsonObject openGame(Account& account, const QJsonObject& request);
    QJsonObject spin(Account& account, const Game& game, const QJsonObject& request);
    QJsonObject step(Account& account, const Game& game, const QJsonObject& request);

    /// An "ok" reply: the fields, and with them the account's mode, ledger and jackpot.
    QJsonObject report(const Account& account, QJsonObject fields = {});
    Jackpot& jackpot(bool realMode) { return realMode ? realJackpot_ : demoJackpot_; }

    Dice dice_;
    std::map<QString, Account> accounts_;
    Cashier cashier_;
    Jackpot demoJackpot_;
    Jackpot realJackpot_;
    qint64 pushConnections_ = 0;
};

} // namespace slot::standin
