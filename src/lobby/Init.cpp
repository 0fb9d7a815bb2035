#include "lobby/Init.h"

namespace slot {
namespace {

GameListRow rowOf(const ReplyRecord& group)
{
    // Far beyond any list, and well within what the stage and the scroller can count.
    const auto coordinate = [](std::optional<double> number) { return std::clamp(number.value_or(0), -1e6, 1e6); };

    const QStringList games = group.texts("games");
    std::vector<ReplyRecord> pos = group.records("pos");
    pos.resize(games.size(), ReplyRecord());

    GameListRow row;
    for (qsizetype i = 0; i < games.size(); ++i)
        row.push_back({games[i], {coordinate(pos[i].number("x")), coordinate(pos[i].number("y"))}});
    return row;
}

} // namespace

Init::Init(AppRoot& root)
    : root_(root), user_(root, {.fields = {{"version", root.platform().app.version()}}, .element = "games"})
{
}

Task<Configuration> Init::init()
{
    co_await user_.establish();
    const ReplyRecord reply = co_await root_.server.ask(root_.server.record("getConfig"));
    if (!reply.ok())
        co_await root_.failToStart(reply.message());

    Context& context = root_.context;
    root_._mode = reply.flag("mode");
    root_.kassaBtn = reply.flag("kassaBtn");
    context.kassaMinPay = toInt(reply.number("kassaMinPay").value_or(context.kassaMinPay));
    context.kassaMaxPay = toInt(reply.number("kassaMaxPay").value_or(context.kassaMaxPay));

    Configuration config{.balance = reply.text("balance"), .jackpot = reply.text("jackpot")};
    std::ranges::transform(reply.records("arrGameList"), std::back_inserter(config.arrGameList), rowOf);
    co_return config;
}

} // namespace slot
