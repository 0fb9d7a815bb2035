/*
 * Puts a client through three stays in a game while its network calls are delayed, lost or spoilt
 * on the way. run lets the lobby settle and counts its timers, then has playIn act at random and,
 * with undamaged messages, walkHome lead back. After each span of time, pass settles payments,
 * notes the screens on show and lets the auditor look. healed_ tells carry to leave delay and
 * status alone, which the way home relies on.
 */
#include "simulation/Simulation.h"

#include "shell/envelope/Envelope.h"
#include "simulation/Damage.h"

namespace slot::test {
namespace {

constexpr int stays = 3;
constexpr int actionsPerStay = 400;

// Two paths may share a name, as the super bonus does; noteScreens gathers names in a set, so they
// count as one screen.
constexpr std::pair<const char*, const char*> screens[] = {
    {"risk", "game_double"},
    {"bonus", "game_bonus"},
    {"super bonus", "super_bonus"},
    {"super bonus", "game_bonus.bg_super_bonus"},
    {"devil's card", "game_bonus.cards1"},
    {"help", "helpScreen"},
    {"jackpot", "jackpotPage"},
    {"cashier", "kassa"},
};

} // namespace

// The client takes the seed and this class its complement, so the two start from different seeds.
// pushing_ is declared last in the class and so goes first, before the members its handler uses.
Simulation::Simulation(const Options& options, Tally& tally)
    : options_(options),
      tally_(tally),
      random_(~options.seed),
      client_({.seed = options.seed, .lucky = options.lucky}),
      pushing_(client_.push.heard.listen([this](const QJsonObject& message) { answerPush(message); }))
{
    client_.server.network = [this](ScriptedServer::Call& call) { carry(call); };
}

void Simulation::run(const QString& game)
{
    healed_ = !options_.damaged;
    client_.start();
    pass(20s);
    lobbyTimers_ = client_.clock.pendingTimers();

    for (int stay = 0; stay < stays && !client_.app.exitCode; ++stay) {
        healed_ = false;
        playIn(game);
        if (!options_.damaged && !client_.app.exitCode)
            walkHome();
    }
}

void Simulation::carry(ScriptedServer::Call& call)
{
    ++tally_.requests;
    if (call.method() == "startGame")
        ++tally_.spins[call.folder];
    if (!healed_) {
        // One call in ten may wait up to 7999, the others at most 299, so replies can overtake
        // each other.
        call.delay = Duration(random_.below(chance(10) ? 8000 : 300));
        if (chance(options_.lostPercent)) {
            call.status = random_.pick(std::array{0, 404, 500, 502});
            ++tally_.lost;
        }
    }
    if (!options_.damaged)
        return auditor_.saw(call);

    if (chance(30)) {
        ++tally_.spoilt;
        call.reply = damaged(call.reply, random_);
        // The text is cut from the reply that has just been damaged, so such a body is spoilt
        // twice.
        if (chance(3))
            call.body = cutOff(encrypt(call.reply), random_);
    }
}

void Simulation::answerPush(const QJsonObject& message)
{
    const auto answer = client_.server.rules.push(message);
    if (!answer)
        return;
    if (!options_.damaged)
        return client_.push.say(*answer);

    // One answer in twenty is whole but cut short after encryption; the others are damaged inside
    // and encrypted in full.
    QByteArray bytes =
        PushPeer::frame(chance(5) ? cutOff(encrypt(*answer), random_) : encrypt(damaged(*answer, random_)));
    if (chance(2))
        bytes[random_.below(4) % bytes.size()] = char(random_.below(256));
    client_.push.sendBytes(bytes);
}

void Simulation::playIn(const QString& game)
{
    const QString tile = "LobbyApp.swipeContainer.listGame." + game;
    for (int action = 0; action < actionsPerStay && !client_.app.exitCode; ++action) {
        if (player_.inLobby() && client_.find(tile) && chance(70))
            client_.tap(tile);
        else
            player_.actAtRandom();
        // What the press sets off at once is looked at before the probe status and the longer wait
        // can change anything.
        pass(0ms);
        client_.server.probeStatus = chance(1) ? 0 : HttpResponse::ok;
        pass(Duration(random_.below(chance(30) ? 100 : 2500)));

        if (options_.damaged && chance(1))
            screen_.draw(Stage::area.size().toSize());
    }
}

void Simulation::walkHome()
{
    healed_ = true;
    client_.server.probeStatus = HttpResponse::ok;
    const Duration deadline = client_.clock.now() + 15min;
    // Sixty steps of 500ms in a row must find the player in the lobby; a single one elsewhere
    // starts the count again.
    for (Duration quiet = 0ms; quiet < 30s; quiet = player_.inLobby() ? quiet + 500ms : 0ms) {
        if (client_.clock.now() > deadline)
            throw std::runtime_error("the player cannot get back to the lobby");
        const bool wasInGame = client_.game() != nullptr;
        player_.headForLobby();
        if (wasInGame || quiet == 0ms)
            client_.heard.clear();
        pass(0ms);
        pass(500ms);
    }
    auditor_.requireNothingLeftOfGame(lobbyTimers_);
    ++tally_.walksHome;
}

void Simulation::pass(Duration span)
{
    client_.advance(span);
    payBills();
    noteScreens();
    if (!options_.damaged)
        auditor_.look();
}

/// Does what the player would do in the browser.
void Simulation::payBills()
{
    // The list is emptied as it is taken, so each order is redeemed once.
    for (const QString& url : std::exchange(client_.app.urls, {})) {
        client_.server.rules.redeem(decrypt(url.section("?q=", 1).toLatin1()).value()["order"]);
        auditor_.sawPayment();
    }
}

void Simulation::noteScreens()
{
    std::set<QString> now;
    for (const auto& [screen, path] : screens)
        if (client_.game() && client_.shows(path))
            now.insert(client_.game()->name() + ' ' + screen);
    // Only an appearance counts: a screen seen in three passes running adds 1, and one that goes
    // and comes back adds 2.
    for (const QString& screen : now)
        tally_.screens[screen] += showing_.contains(screen) ? 0 : 1;
    showing_ = now;
}

} // namespace slot::test
