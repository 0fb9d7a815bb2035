#pragma once

#include "game/reel/GameReel.h"
#include "support/Client.h"

#include <set>

namespace slot::test {

/// Watches the wire and the screen, and throws when the client breaks one of its promises.
class Auditor {
public:
    explicit Auditor(Client& client) : client_(client) {}

    /// A request, with its fate decided.
    void saw(const ScriptedServer::Call& call);
    /// Money has gone in or out through the cashier; it shows only with the next balance.
    void sawPayment() { cashierMoved_ = true; }
    /// After every press, and whenever time has passed.
    void look();
    /// The lobby has been left alone, on a sound network, for as long as any payment or report can take.
    void requireNothingLeftOfGame(std::size_t lobbyTimers) const;

    std::int64_t creditChecks = 0;

private:
    void sawStep(const ScriptedServer::Call& call);
    void checkCredit();

    Client& client_;
    bool inGame_ = false;
    bool spinning_ = false;
    int unsentStakes_ = 0;
    bool stepLost_ = false;
    bool cashierMoved_ = false;
    std::map<QString, Duration> answeredAt_; // of the methods that bring a balance between rounds
};

} // namespace slot::test
