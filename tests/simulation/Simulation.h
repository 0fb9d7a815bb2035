#pragma once

#include "simulation/Auditor.h"
#include "simulation/Player.h"

namespace slot::test {

/// The real client against the stand-in's rules, with a random player and a bad network. A seed replays it.
class Simulation : Pinned {
public:
    struct Options {
        std::uint32_t seed = 1;
        int lostPercent = 20;
        bool lucky = false;
        /// Replies and push messages are spoilt. Then nothing is claimed but that the client survives.
        bool damaged = false;
    };

    struct Tally {
        std::map<QString, std::int64_t> spins; ///< by game
        std::map<QString, std::int64_t> screens;
        std::int64_t requests = 0;
        std::int64_t lost = 0;
        std::int64_t spoilt = 0;
        std::int64_t creditChecks = 0;
        std::int64_t walksHome = 0;
    };

    Simulation(const Options& options, Tally& tally);
    ~Simulation() { tally_.creditChecks += auditor_.creditChecks; }

    /// One visit on a new account: opens that game, plays whatever comes, and goes back to the lobby, a few times
    /// over. Throws when a promise is broken.
    void run(const QString& game);

private:
    void carry(ScriptedServer::Call& call);
    void answerPush(const QJsonObject& message);
    void playIn(const QString& game);
    void walkHome();
    void pass(Duration span);
    void payBills();
    void noteScreens();
    bool chance(int percent) { return random_.below(100) < percent; }

    Options options_;
    Tally& tally_;
    SeededRandom random_;
    Client client_;
    Player player_{client_, random_};
    Auditor auditor_{client_};
    Compositor screen_{client_.context.stage};
    bool healed_ = true;
    std::size_t lobbyTimers_ = 0;
    std::set<QString> showing_;
    Handle pushing_;
};

} // namespace slot::test
