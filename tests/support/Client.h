#pragma once

#include "lobby/LobbyApp.h"
#include "stage/Compositor.h"
#include "support/PushPeer.h"
#include "support/ScriptedServer.h"

namespace slot::test {

/// The real art and sounds, read once.
Library& assets();

/// The real client on the virtual platform. Clips are found by their path from the stage's root, such as
/// "LobbyApp.menu.credit"; once a game is open, a path may also start at its root or at its reel screen.
class Client : public VirtualPlatform {
public:
    struct Heard {
        Duration at;
        Playback playback;
    };

    explicit Client(standin::Options options = {});

    /// Starts the client, and lets it get as far as it can without time passing.
    void start();
    /// Starts the client if need be, taps the tile, and waits until the loading screen has gone.
    void openGame(const QString& name);
    /// Taps the tile, and lets no time pass.
    void tapTile(const QString& name);
    /// Presses the game's close button and says yes.
    void leaveGame();
    /// The open game's root.
    Clip* game();

    void advance(Duration span) { clock.advance(span); }
    /// Gives the time that it took; throws if the limit passes first.
    Duration advanceUntil(const std::function<bool()>& done, Duration limit = 2min);

    Clip* find(const QString& path);
    Clip& clip(const QString& path);
    /// It exists, and it and all that hold it are visible.
    bool shows(const QString& path);
    std::string text(const QString& path) { return clip(path).text().toStdString(); }
    int frame(const QString& path) { return clip(path).currentFrame(); }
    /// The names of the row's enabled buttons, from left to right.
    QStringList enabledButtons();
    std::string enabled() { return enabledButtons().join(' ').toStdString(); }

    /// The middle of its hit area, on the stage.
    QPointF pointOf(const QString& path);
    /// A press and a release there, on whatever a finger would meet. Replies without a delay have come by its end.
    void tap(const QString& path);
    void press(const QString& path);
    void release(const QString& path);
    /// Presses a button of the top dialog.
    void answer(const QString& button);

    /// The classes of the sounds started since this was last called.
    std::vector<std::string> takeSounds();
    QString login() const;
    double ledger() const { return server.rules.ledger(login()); }

    ScriptedServer server;
    PushPeer push{sockets};
    std::vector<Heard> heard;
    Context context{platform, assets(), {.gameHost = "game.test", .pushHost = "push.test"}};
    std::optional<LobbyApp> lobby;

private:
    void requireNoDialog() const;

    Handle hearing_;
};

} // namespace slot::test
