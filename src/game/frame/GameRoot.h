#pragma once

#include "game/frame/Auth.h"
#include "game/frame/Lang.h"

namespace slot {

/// The play inside a game's frame, as the frame sees it.
class Main : Pinned {
public:
    virtual ~Main() = default;

    virtual void init() = 0;
    /// No round is under way, so the player may leave.
    virtual bool inaction() const = 0;
};

/// What the lobby and the frame must know of a native game.
struct NativeGame {
    const char* name; ///< of its tile, its root clip and its folder on the server
    const char* loadingApp;
    Pointer muteEvent = Pointer::press;
    std::unique_ptr<Main> (*prepare)(GameRoot&);
};

/// One opening of a native game. Destroying it ends everything of that game.
class GameRoot final : public AppRoot {
public:
    /// `leave` asks the owner to destroy it.
    GameRoot(Context& shared, const NativeGame& game, Callback leave);

    bool inaction() const { return !main_ || main_->inaction(); }

    Clip& bg_game() const { return clip()["bg_game"]; }
    Clip& game_reel() const { return clip()["game_reel"]; }
    /// Shows the reply's jackpot, if it has one: as it came, or rounded.
    void showJackpot(const ReplyRecord& reply) const;
    void showRoundedJackpot(const ReplyRecord& reply) const;

    /// Shows an alert, any button of which leaves the game. The script that awaits this goes no further.
    Script halt(QString title, QString message, QStringList buttons);
    Script refuse(const Refusal& refusal, const QString& message);

    /// The loading screen has faded out over the game.
    void loaded();
    /// The steps of an opening that wait for the server, whose answers a server nearby gives at once.
    enum class Opening { configured, standing };
    /// From the tap on the tile, the least time before the game takes its configuration, and its standing: as long as
    /// a server 50 ms away takes to give them, which leaves the work beside the loading screen the time that it needs.
    static constexpr Duration configuredAfter = 100ms;
    static constexpr Duration standingAfter = 200ms;
    /// Comes back once the loading screen has shown as long as that step needs: beside it, on other threads, the
    /// game's designs are made and the pictures of its frame and reels are drawn, and a frame that showed these first
    /// would wait for them.
    Script paced(Opening step);

    // These two destroy the game.
    void ExitApplicationYes();
    void leave() const;

    Lang lang;
    std::unique_ptr<Clip> loadingApp; ///< until the play has faded it out

private:
    Script runGame(const NativeGame& game);
    Script letGoOfLoading();
    void onClickMute();
    void setActive(bool active);

    Duration opened_; ///< when its loading screen came
    Callback leave_;
    bool soundOn_ = true;
    Auth auth_;
    std::unique_ptr<Main> main_;
    std::array<Handle, 2> drawnUnderLoading_; ///< the frame and the reel screen, which it hides until they are wanted
    Scope scope_;
};

} // namespace slot
