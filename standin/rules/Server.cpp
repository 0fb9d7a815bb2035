/*
 * Answers the JSON requests of the game client and the messages of its push connection from
 * accounts held in memory. answer() deals first with what needs no login, then authenticates and
 * offers the request to serve(); what serve() passes over goes to play() if the folder names a
 * game. play() keeps the last answer for each game, so that a lost reply can be repeated without
 * spinning again. A spin leaves a round open in the account: later steps play it, and the next
 * spin, the opening of a game or a change of mode settles it.
 */
#include "standin/rules/Server.h"

#include "standin/rules/Reels.h"
#include "standin/rules/Reply.h"

namespace slot::standin {
namespace {

constexpr int longestCredential = 64;
constexpr std::array bets{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 15, 20, 25, 30,
                          35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
// The steps of an open round. play() hands these names to step(), and the round itself decides
// whether one is in turn.
constexpr std::array roundMethods{"riskGame", "startBonusGame", "startSuperBonusGame", "startBonusRisk",
                                  "stopBonusGame"};

QJsonObject unknownMethod()
{
    return refusal("Сервер не понял запрос.");
}

QJsonObject gameConfig()
{
    const QJsonObject texts{
        {"accessDenied", "Доступ закрыт"},
        {"oznakomlen", "ОЗНАКОМЛЕН"},
        {"hasError", "Произошла ошибка"},
        {"sendReport", "Отправить отчет разработчикам?"},
        {"no", "НЕТ"},
        {"yes", "ДА"},
    };
    return ok({{"languages", QJsonObject{{"default", texts}}}});
}

QJsonObject lobbyConfig()
{
    return {{"kassaMinPay", Cashier::minPay}, {"kassaMaxPay", Cashier::maxPay}, {"arrGameList", gameList()}};
}

// The winner's name is taken from the request and stays empty while no jackpot waits. A win stays
// in the purse, and so in these fields, until claimJackpot() clears it.
QJsonObject jackpotNews(const Account& account, const QJsonObject& request)
{
    const Money won = account.purse().jackpotWin;
    return {{"jackpotWinner", won > 0 ? request["username"].toString() : ""}, {"jackpotWin", won}};
}

// Flattens the window reel by reel: the symbols of the first reel come first, then those of the
// second.
QJsonArray matrix(const Window& window)
{
    QJsonArray symbols;
    for (const Reel& reel : window)
        std::ranges::copy(reel, std::back_inserter(symbols));
    return symbols;
}

struct LineWins {
    QJsonArray lines;
    Money total = 0;
};

// Counts only the first `lines` lines. Where linePay() gives 20, a bet of 5 wins 100. Lines that
// pay nothing are left out, and the line numbers sent start at 1.
LineWins lineWins(const Game& game, const Window& window, int bet, int lines)
{
    LineWins wins;
    for (int line = 0; line < lines; ++line) {
        if (const int win = bet * linePay(game, window, line); win > 0) {
            wins.lines += QJsonObject{{"line", line + 1}, {"win", win}};
            wins.total += win;
        }
    }
    return wins;
}

// A repeated request finds the mode already set and leaves the open round alone. Otherwise the
// round is settled before the flag changes, while the account is still in the mode in which it was
// played.
void switchMode(Account& account, bool realMode)
{
    if (account.realMode == realMode)
        return;
    account.settle();
    account.realMode = realMode;
}

// The test of the ledger keeps a repeated request from adding credit while the demo account still
// owns 1 or more, an untaken win included.
void refill(Account& account)
{
    if (!account.realMode && account.ledger() < 1)
        account.demo.credit += demoCredit;
}

// The pending win is set to 0 as it is credited, so a second request adds nothing.
void claimJackpot(Purse& purse)
{
    purse.credit += std::exchange(purse.jackpotWin, 0);
}

} // namespace

Server::Server(Options options) : dice_(options.seed, options.lucky) {}

QJsonObject Server::answer(const QString& folder, const QJsonObject& request)
{
    const Game* game = findGame(folder);
    if (!game && !folder.isEmpty())
        return refusal("Такой игры нет.");

    const QString method = request["method"].toString();
    if (method.isEmpty())
        return unknownMethod();
    if (method == "registration")
        return enrol(request);
    if (method == "appError")
        return ok();
    // A game's texts are given before the login is checked. The lobby's "getConfig" goes on to
    // serve(), since its reply reports on the account.
    if (method == "getConfig" && game)
        return gameConfig();

    Account* account = authenticate(request["username"], request["password"]);
    if (!account)
        return refusal("Неверный логин или пароль.");
    // serve() comes first, so the account's own methods work the same from the lobby and from a
    // game.
    if (const auto reply = serve(*account, request))
        return *reply;
    return game ? play(*account, *game, request) : unknownMethod();
}

std::optional<QJsonObject> Server::push(const QJsonObject& message)
{
    const QJsonValue type = message["type"];
    const QJsonValue params = message["params"];
    // The jackpot is told without a login, but "mode" must be a real boolean. creep() runs before
    // the sum is read, so the reply holds the pot after that change.
    if (type == "checkJackpot" && params["mode"].isBool()) {
        Jackpot& pot = jackpot(params["mode"].toBool());
        pot.creep();
        return QJsonObject{{"type", "jackpot"}, {"mode", params["mode"]}, {"jackpot", pot.sum()}};
    }

    const Account* account = authenticate(params["l"], params["p"]);
    if (!account)
        return std::nullopt;
    if (type == "connect")
        return QJsonObject{{"type", "connect"}, {"uuid", QString::number(++pushConnections_)}};
    if (type == "checkKassa")
        return QJsonObject{{"type", "statusKassa"}, {"status", true}};
    if (type == "checkBalance")
        return QJsonObject{{"type", "balance"}, {"credit", account->ledger()}};
    return std::nullopt;
}

bool Server::redeem(const QJsonValue& order)
{
    return cashier_.redeem(order);
}

double Server::ledger(const QString& login) const
{
    const auto found = accounts_.find(login);
    return found == accounts_.end() ? 0 : found->second.ledger();
}

QJsonObject Server::enrol(const QJsonObject& request)
{
    const QString login = request["username"].toString();
    const QString password = request["password"].toString();
    if (login.isEmpty() || password.isEmpty() || std::max(login.size(), password.size()) > longestCredential)
        return refusal("Недопустимый логин или пароль.");

    // try_emplace() leaves an existing account as it is. A registration sent again with the same
    // password therefore succeeds like a login, and another password is refused.
    const Account& account = accounts_.try_emplace(login, Account{.password = password}).first->second;
    return account.password == password ? report(account) : refusal("Этот логин уже занят.");
}

// Gives a pointer into accounts_, or null if the login is unknown or the password differs. A value
// that is not a string reads as empty, and enrol() admits no empty login.
Account* Server::authenticate(const QJsonValue& login, const QJsonValue& password)
{
    const auto found = accounts_.find(login.toString());
    return found != accounts_.end() && found->second.password == password.toString() ? &found->second : nullptr;
}

/// The methods of the account itself. The client sends them again when a reply is lost, so none may pay twice.
std::optional<QJsonObject> Server::serve(Account& account, const QJsonObject& request)
{
    const QString method = request["method"].toString();
    if (method == "getConfig")
        return report(account, lobbyConfig());
    if (method == "payIn")
        return cashier_.payIn(account, request);
    if (method == "payOut")
        return Cashier::payOut(account, request);

    if (method == "kassaEnabled" || method == "kassaDisabled")
        switchMode(account, method == "kassaEnabled");
    else if (method == "funReCash")
        refill(account);
    else if (method == "giveJackPot")
        claimJackpot(account.purse());
    else if (method != "getBalance" && method != "setOnline")
        return std::nullopt;
    return report(account);
}

/// The methods of a game, whose last answer is kept for "reStartGame".
QJsonObject Server::play(Account& account, const Game& game, const QJsonObject& request)
{
    const QString method = request["method"].toString();
    // One slot for each game. A refusal from spin() or step() is stored here too, and
    // "reStartGame" then repeats it.
    QJsonObject& last = account.lastAnswers[&game];
    if (method == "initGame" || (method == "reStartGame" && last.isEmpty()))
        last = openGame(account, request);
    else if (method == "startGame")
        last = spin(account, game, request);
    else if (std::ranges::count(roundMethods, method) > 0)
        last = step(account, game, request);
    else if (method != "reStartGame")
        return unknownMethod();
    return last;
}

QJsonObject Server::openGame(Account& account, const QJsonObject& request)
{
    account.settle();
    return report(account, jackpotNews(account, request));
}

QJsonObject Server::spin(Account& account, const Game& game, const QJsonObject& request)
{
    const auto bet = oneOf(request["bet"], bets);
    const auto lines = oneOf(request["lines"], game.lineCounts);
    // Both refusals come before settle(), so a spin that is turned down leaves the open round as
    // it was.
    if (!bet || !lines)
        return refusal("Недопустимая ставка или число линий.");
    const Money stake = *bet * *lines;
    // The ledger counts an untaken win: with 10 in credit and 40 still at risk, a stake of 50
    // passes. The round must therefore be settled before the stake is taken from the credit.
    if (stake > account.ledger())
        return refusal("Недостаточно средств для этой ставки.");

    account.settle();
    Purse& purse = account.purse();
    Jackpot& pot = jackpot(account.realMode);
    purse.credit -= stake;
    pot.feed(stake);

    // The window is drawn before the round is made and the jackpot is tried. Changing this order
    // would change the answers that a given seed leads to.
    const Window window = drawWindow(game, dice_);
    const bool bonus = startsBonus(game, window);
    const LineWins wins = bonus ? LineWins() : lineWins(game, window, *bet, *lines);
    // A risk round is made even for a win of 0, because announce() below is called on the round
    // without a check. A bonus spin pays no lines; its stake goes to the bonus instead.
    account.round = bonus ? game.bonus(dice_, stake) : game.risk(dice_, wins.total);
    account.roundGame = &game;

    // Only after an empty spin does the client open its jackpot page.
    if (!bonus && wins.total == 0 && purse.jackpotWin == 0)
        purse.jackpotWin = pot.draw(dice_, stake);

    QJsonObject reply = report(account, jackpotNews(account, request));
    // Replaces the ledger that report() has written with the bare credit, which does not yet hold
    // the prize of the new round.
    reply["balance"] = purse.credit;
    reply["matrix"] = matrix(window);
    reply["winall"] = wins.total;
    reply["winLines"] = wins.lines;
    account.round->announce(reply);
    return reply;
}

QJsonObject Server::step(Account& account, const Game& game, const QJsonObject& request)
{
    const QString method = request["method"].toString();
    // A round can be stepped only from the game that started it; from another game the step is
    // refused and the round stays open.
    const bool open = account.round && account.roundGame == &game;
    const Round::Outcome outcome = open ? account.round->step(method, request) : std::nullopt;
    if (!outcome)
        return refusal("Сейчас этот ход невозможен.");

    QJsonObject reply = report(account, *outcome);
    if (method == "riskGame")
        reply["balance"] = account.purse().credit;
    return reply;
}

// Writes its own fields over those passed in, so a caller that wants another balance, as spin()
// does, must set it afterwards.
QJsonObject Server::report(const Account& account, QJsonObject fields)
{
    fields["mode"] = account.realMode;
    fields["kassaBtn"] = true;
    fields["balance"] = account.ledger();
    fields["jackpot"] = jackpot(account.realMode).sum();
    return ok(std::move(fields));
}

} // namespace slot::standin
