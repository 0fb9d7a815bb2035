#include "game/frame/GameRoot.h"

namespace slot {
namespace {

constexpr double audibleVolume = 0.6;
constexpr auto jackpotText = "bg_jackpot_summa.jackpot";

} // namespace

GameRoot::GameRoot(Context& shared, const NativeGame& game, Callback leave)
    : AppRoot(shared, game.name, QString(game.name) + '/'),
      loadingApp(addLoadingPage(game.loadingApp)),
      opened_(clock().now()),
      leave_(std::move(leave)),
      auth_(*this),
      scope_(clock())
{
    // The loading screen comes sooner if it is all there is to draw, and what it hides is drawn while it shows.
    bg_game().hide();
    game_reel().hide();
    drawnUnderLoading_ = {context.stage.rehearse(bg_game()), context.stage.rehearse(game_reel())};
    // What the game opens later, such as its help and its side games: only that of this game, which the player is in.
    Library& library = context.stage.library();
    library.prepare(library.classesIn(QString(game.name).toLower()));
    scope_.run(runGame(game));
}

Script GameRoot::paced(Opening step)
{
    const Duration after = step == Opening::configured ? configuredAfter : standingAfter;
    if (const Duration left = opened_ + after - clock().now(); left > 0ms)
        co_await wait(left);
}

void GameRoot::loaded()
{
    loadingApp.reset();
    drawnUnderLoading_ = {};
    scope_.run(letGoOfLoading());
}

Script GameRoot::letGoOfLoading()
{
    // The game's screen was drawn side by side under the loading screen, each thread with a renderer of its own; its
    // first frame may still draw what came with the answer. What the loading screen and the lobby showed is drawn
    // again, ahead, when the lobby shows.
    co_await nextFrame();
    context.stage.library().shed();
    context.stage.forgetUnshown();
}

void GameRoot::showJackpot(const ReplyRecord& reply) const
{
    if (const QString jackpot = reply.text("jackpot"); !jackpot.isEmpty())
        bg_game()[jackpotText].setText(jackpot);
}

void GameRoot::showRoundedJackpot(const ReplyRecord& reply) const
{
    if (const auto jackpot = reply.number("jackpot"))
        bg_game()[jackpotText].setNumber(rounded(*jackpot));
}

Script GameRoot::halt(QString title, QString message, QStringList buttons)
{
    // The game is left from outside the calling script, so that the script's screens close before the game does.
    scope_.keep(dialogs().alert(title, message, buttons, [this](int) { ExitApplicationYes(); }));
    co_await forever();
}

Script GameRoot::refuse(const Refusal& refusal, const QString& message)
{
    return halt(lang[refusal.title], message, {lang[refusal.button]});
}

void GameRoot::ExitApplicationYes()
{
    auth_.setOnline(false, /*outlivesGame=*/true);
    leave();
}

void GameRoot::leave() const
{
    const Callback leave = leave_; // the member dies during the call
    leave();
}

Script GameRoot::runGame(const NativeGame& game)
{
    co_await auth_.init();
    co_await paced(Opening::configured);
    bg_game().show();
    main_ = game.prepare(*this);
    main_->init();
    scope_.keep(bg_game()["mute_btn"].on(game.muteEvent, [this] { onClickMute(); }));
    scope_.keep(platform().app.activeChanged.listen([this](bool active) { setActive(active); }));
}

void GameRoot::onClickMute()
{
    soundOn_ = !soundOn_;
    bg_game()["mute_btn.mute_anim"].gotoAndStop(soundOn_ ? "on" : "muted");
    context.mixer.setVolume(soundOn_ ? audibleVolume : 0);
}

void GameRoot::setActive(bool active)
{
    context.mixer.setVolume(active && soundOn_ ? audibleVolume : 0);
    auth_.setOnline(active);
}

} // namespace slot
