/*
 * Turns a failed request into an HTML report, sends it while a dialog tells the player, and has
 * the game left once the dialog is answered.
 */
#include "game/frame/ErrorReport.h"

namespace slot {
namespace {

constexpr Wording hasError{"Произошла ошибка", "hasError"};
constexpr Wording sendReport{"Отправить отчёт?", "sendReport"};
constexpr Wording no{"НЕТ", "no"};
constexpr Wording yes{"ДА", "yes"};

QString reportOf(const GameRoot& root, const ErrorRecord& error)
{
    const std::pair<const char*, QString> elements[] = {
        {"Ответ сервера: ", QString::number(error.httpStatus)},
        {"POST данные:", ""},
        {"Метод: ", error.method},
        {"Логин: ", root.server.login},
        {"Режим игры: ", root._mode ? "true" : "false"},
        {"bet: ", QString::number(error.bet)},
        {"lines: ", QString::number(error.lines)},
    };
    QString report = "<div>";
    // The values are escaped because they go into markup; the labels are constants and go in as
    // they are.
    for (const auto& [label, value] : elements)
        report += QString("<div style=''>") + label + value.toHtmlEscaped() + "</div>";
    return report + "</div>";
}

// Both parameters are taken by value, so that the script still owns them when sendError() has
// returned and the game is gone.
Script post(ServerLink server, RequestRecord request)
{
    co_await server.askOnce(request);
}

} // namespace

Script sendError(GameRoot& root, const ErrorRecord& errorEvents)
{
    // This function is no coroutine: the report is built during the call, so errorEvents need not
    // outlive it.
    root.context.lasting.run(post(root.server, RequestRecord("appError").with("message", reportOf(root, errorEvents))));

    const Lang& lang = root.lang;
    return root.halt(lang[hasError], lang[sendReport], {lang[no], lang[yes]});
}

} // namespace slot
