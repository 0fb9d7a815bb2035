/*
 * Holds the client to the rules of play and throws a runtime_error at the first breach. saw()
 * follows the requests and look() the screen, and both work on the state of the current round.
 * look() counts a spin as it begins and sawStep() takes it off when its stake is sent, which
 * exposes a stake without a spin. The credit is compared with the ledger once no balance is still
 * on its way.
 */
#include "simulation/Auditor.h"

namespace slot::test {
namespace {

const QStringList steps{"initGame",       "startGame",     "riskGame",   "startBonusGame", "startSuperBonusGame",
                        "startBonusRisk", "stopBonusGame", "reStartGame"};
const QStringList betweenRounds{"giveJackPot", "funReCash", "kassaEnabled", "kassaDisabled"};
const QStringList outlivingTheGame{"setOnline", "appError", "payIn", "payOut"};

void require(bool kept, const QString& promise)
{
    if (!kept)
        throw std::runtime_error(promise.toStdString());
}

} // namespace

void Auditor::saw(const ScriptedServer::Call& call)
{
    const QString method = call.method();
    if (method == "payOut")
        sawPayment();
    if (call.folder.isEmpty() || outlivingTheGame.contains(method))
        return;
    require(client_.game() != nullptr, "a game that was left has sent " + method);

    if (steps.contains(method))
        sawStep(call);
    // A lost answer gets a time that never passes, which holds back the credit check until a
    // repeat overwrites the entry.
    if (betweenRounds.contains(method))
        answeredAt_[method] = call.status == HttpResponse::ok ? call.at + call.delay : Duration::max();
    if (method == "initGame" || method == "startGame" || betweenRounds.contains(method))
        cashierMoved_ = false;
}

void Auditor::sawStep(const ScriptedServer::Call& call)
{
    // This binds both ways: a lost step must be followed by reStartGame, and nothing else may be.
    // If that is lost too, another must follow.
    require(stepLost_ == (call.method() == "reStartGame"), call.method() + " is out of turn: a stake was sent twice?");
    stepLost_ = call.status != HttpResponse::ok;
    if (call.method() == "startGame") {
        // The spin may have begun since the last look, so it has to be counted before its stake is
        // taken off.
        look();
        require(unsentStakes_-- == 1, "a spin was staked that the player had not started");
    }
}

void Auditor::look()
{
    if (!client_.game()) {
        // The exchange makes this check run once, on the first look after the game was left.
        if (std::exchange(inGame_, false))
            require(client_.context.mixer.playing().isEmpty(), "a game that was left is still heard");
        spinning_ = stepLost_ = false;
        unsentStakes_ = 0;
        answeredAt_.clear();
        return;
    }
    inGame_ = true;
    const bool spinning = client_.frame("msg") == int(GameReel::Message::spinning);
    if (spinning && !spinning_)
        ++unsentStakes_;
    spinning_ = spinning;
    checkCredit();
}

void Auditor::checkCredit()
{
    // An answer due at this very moment still counts as on its way.
    const auto answered = [this](const auto& entry) { return entry.second < client_.clock.now(); };
    const bool settled = client_.enabledButtons().contains("help") && std::ranges::all_of(answeredAt_, answered);
    if (!settled || cashierMoved_)
        return;

    ++creditChecks;
    const Money shown = client_.clip(client_.find("game_reel.tablo") ? "tablo.credit" : "game_reel.credit").number();
    require(shown == client_.ledger(),
            "the credit shows " + toText(shown) + ", the ledger " + toText(client_.ledger()));
}

void Auditor::requireNothingLeftOfGame(std::size_t lobbyTimers) const
{
    require(client_.heard.empty(), "a game that was left has started a sound");
    require(!client_.dialogs.any(), "a dialog has stayed open");
    require(client_.clock.pendingTimers() == lobbyTimers, "a timer or a request has outlived its game");
}

} // namespace slot::test
