#pragma once

#include "game/reel/GameReel.h"
#include "support/Client.h"

namespace slot::test {

/// Someone at the screen, who knows only what is on it.
class Player {
public:
    Player(Client& client, Random& random) : client_(client), random_(random) {}

    /// Presses anything at all, though the lit buttons more than the rest.
    void actAtRandom();
    /// Takes a step towards the lobby.
    void headForLobby();
    bool inLobby() const;

private:
    void answerAtRandom();
    void useWebGame();
    void lowerStake();
    void drag();
    QPointF anyTarget();
    void tapAt(QPointF point);
    bool oneIn(int count) { return random_.below(count) == 0; }

    Client& client_;
    Random& random_;
};

} // namespace slot::test
