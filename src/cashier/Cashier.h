#pragma once

#include "cashier/KassaMc.h"

namespace slot {

/// Everything behind a cash button, in the lobby or in a game: the switch between demo and real money, and the
/// opening and closing of the window.
class Cashier : Pinned {
public:
    /// What differs between the lobby and a game.
    struct Host {
        QRectF place;
        /// Sends "kassaEnabled" or "kassaDisabled", and shows the balance that comes back.
        std::function<Task<ReplyRecord>(QString method)> ask;
        /// The overlay or the window has taken the screen, or has given it back.
        std::function<void(bool)> covered;
        /// The player has acknowledged a refusal. This may destroy the cashier.
        Callback refused;
    };

    Cashier(AppRoot& root, Host host) : root_(root), host_(std::move(host)), window_(root.clock()), scope_(root.clock())
    {
    }

    /// Asks whether to switch to real money, and if so does, and opens the window.
    void activatedKassaConfirm();
    void kassaOpen();
    /// Does nothing if the window is not open.
    void kassaClose();
    /// Whether `kassaOpen` may be called at the next press: while it may, the window is drawn ahead.
    void standBy(bool reachable);

    Signal<> modeChanged;

private:
    Script activatedKassa();
    Script backDemo();
    Script switchMode(bool realMoney);

    AppRoot& root_;
    Host host_;
    std::optional<KassaMc> kassa_mc;
    std::vector<std::unique_ptr<Clip>> windowAhead_; ///< stand-ins, while the window may open
    std::unique_ptr<Clip> overlayAhead_;             ///< a stand-in, while the window may switch back to the demo
    bool reachable_ = false;
    std::unique_ptr<Clip> overlay_;
    Scope window_;
    Scope scope_;
};

} // namespace slot
