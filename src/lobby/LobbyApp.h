#pragma once

#include "game/frame/GameRoot.h"
#include "lobby/GameList.h"
#include "lobby/PushChannel.h"
#include "lobby/WebGame.h"

namespace slot {

/// The whole client: making one starts it.
class LobbyApp final : public AppRoot {
public:
    explicit LobbyApp(Context& shared);
    /// What the library does in the background for the lobby ends with it.
    ~LobbyApp();

private:
    Script appStart();
    void selectGame(const QString& name);
    Script ExitCurrentGame();
    void ExitCurrentGameYes();
    /// Stand-ins for what the lobby shows, in the same place, whatever its configuration: the footer and the header.
    /// Their pictures are drawn while the account and the configuration are awaited.
    std::array<std::unique_ptr<Clip>, 2> rehearseLobby();
    /// Whichever game is tapped, its loading screen shows at once: each is drawn while the lobby shows.
    void rehearseLoading();
    /// The same, back from a game.
    Script rehearseLoadingLater();
    /// Nothing draws from the other games' art while one is open: their files are read again when they are drawn.
    void shedOtherGames(const NativeGame& opened);
    /// Of a game that has closed, the lobby keeps ready only what a tap on its tile shows first: the designs of the
    /// rest are made again when it opens.
    void forgetRestOf(const NativeGame& closed);

    std::optional<GameList> listGame_;
    std::optional<Footer> footerMenu_;
    std::optional<PushChannel> push_;
    WebGame webGame_{*this};
    std::optional<GameRoot> game_;
    const NativeGame* opened_ = nullptr;              ///< the game that `game_` is
    std::vector<std::unique_ptr<Clip>> loadingPages_; ///< while the lobby shows
    Scope whileInGame_;
    Scope scope_;
};

} // namespace slot
