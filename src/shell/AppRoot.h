#pragma once

#include "core/Scope.h"
#include "shell/Alerts.h"
#include "shell/ServerLink.h"
#include "stage/Mixer.h"
#include "stage/Stage.h"

namespace slot {

/// What the lobby and the games have in common. It outlives them all.
struct Context : Pinned {
    Context(Platform& outside, Library& library, Servers hosts)
        : platform(outside),
          servers(std::move(hosts)),
          stage(outside.clock, library),
          mixer(outside.clock, outside.audio),
          lasting(outside.clock)
    {
    }

    Platform& platform;
    const Servers servers;
    Stage stage;
    Mixer mixer;
    int kassaMinPay = 1000;
    int kassaMaxPay = 14000;
    /// For the little that must outlive its screen: a payment, the last word to the server.
    Scope lasting;
};

/// The lobby or one native game, as the screens inside it see it.
class AppRoot : Pinned {
public:
    Platform& platform() const { return context.platform; }
    Clock& clock() const { return platform().clock; }
    Dialogs& dialogs() const { return platform().dialogs; }
    Clip& clip() const { return *clip_; }

    qint64 getUnixTime() const;
    void closeAPP() const { platform().app.exit(0); }

    /// Puts a loading screen over everything.
    [[nodiscard]] std::unique_ptr<Clip> addLoadingPage(const QString& className) const;
    /// A stand-in for a loading screen of that class, dressed as `addLoadingPage` dresses it: see
    /// `Clip::rehearseWhole`.
    [[nodiscard]] std::unique_ptr<Clip> rehearseLoadingPage(const QString& className) const;
    /// Says that starting has failed, and waits for "ЗАКРЫТЬ".
    Event<int> showStartError(const QString& message) const;
    /// The same, and then closes the application. It does not come back.
    Script failToStart(QString message) const;

    Context& context;
    ServerLink server;
    bool _mode = false;   ///< real money, not demo
    bool kassaBtn = true; ///< the cashier is offered

protected:
    /// Shows the root's clip on top of the stage. `folder` is its folder on the game server, with the closing slash.
    AppRoot(Context& shared, const QString& className, const QString& folder);
    ~AppRoot() = default;

private:
    void dressLoadingPage(Clip& page) const;

    std::unique_ptr<Clip> clip_;
};

} // namespace slot
