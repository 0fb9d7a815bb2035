/*
 * Gets a game its account and then its configuration, and reports to the server whether the game
 * is online. The order matters, because the login field is filled from the account.
 */
#include "game/frame/Auth.h"

#include "game/frame/GameRoot.h"

namespace slot {
namespace {

Account::Registration registration()
{
    const QString nicname = "player";
    return {.fields = {{"nicname", nicname}, {"emails", ""}, {"device", ""}, {"model", ""}, {"serialDevice", ""}},
            .element = "nicname",
            .text = nicname};
}

Script report(ServerLink server, bool online)
{
    co_await server.setOnline(online);
}

} // namespace

Auth::Auth(GameRoot& root) : root_(root), user_(root, registration()), reports_(root.clock()) {}

Script Auth::init()
{
    co_await user_.establish();
    co_await configLoad();
}

// reports_ dies with this object, so a report made on leaving has to run in the context's lasting
// scope.
void Auth::setOnline(bool online, bool outlivesGame)
{
    (outlivesGame ? root_.context.lasting : reports_).run(report(root_.server, online));
}

Script Auth::configLoad()
{
    const RequestRecord request("getConfig");
    const ReplyRecord reply = co_await root_.server.ask(request);
    if (!reply.ok()) {
        co_await root_.showStartError(reply.message());
        root_.leave();
        // Not returning keeps GameRoot from going on to show a game that has been left.
        co_return co_await forever();
    }
    root_.lang = Lang(reply.record("languages"));
    root_.bg_game()["login"].setText(user_.nicname());
}

} // namespace slot
