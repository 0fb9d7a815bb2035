#include "cashier/Payments.h"

#include "shell/envelope/Envelope.h"

namespace slot {
namespace {

void call(const WindowCall& window)
{
    if (const auto callback = window.lock())
        (*callback)();
}

Script inform(Dialogs& dialogs, QString message)
{
    co_await alert(dialogs, "Информация!", message, "ОК");
}

QString handOffUrl(const ServerLink& server, const ReplyRecord& bill)
{
    return server.gameUrl + "?q=" + encrypt(RequestRecord("payRedirect").with("order", bill.raw("order")).fields());
}

Script payingIn(ServerLink server, RequestRecord request, WindowCall finished)
{
    Dialogs& dialogs = server.platform().dialogs;
    ProgressDialog progresDialog(dialogs);
    progresDialog.showProgress("Выставление счета");
    const ReplyRecord reply = co_await server.ask(request);

    if (reply.ok()) {
        co_await wait(2s);
        progresDialog.showProgress("Перенаправление");
        co_await wait(2s);
    } else {
        co_await wait(3s);
    }
    progresDialog.closeProgress();
    call(finished);

    if (reply.ok())
        co_await server.payRedirect(handOffUrl(server, reply));
    else
        co_await inform(dialogs, reply.message());
}

Script payingOut(ServerLink server, RequestRecord request, Duration delay, WindowCall accepted)
{
    Dialogs& dialogs = server.platform().dialogs;
    ProgressDialog progresDialog(dialogs);
    progresDialog.showProgress("Обработка запроса");
    const ReplyRecord reply = co_await server.ask(request);
    co_await wait(delay);
    progresDialog.closeProgress();

    co_await inform(dialogs, reply.message());
    if (reply.ok())
        call(accepted);
}

} // namespace

void payIn(AppRoot& root, const RequestRecord& request, WindowCall finished)
{
    root.context.lasting.run(payingIn(root.server, request, std::move(finished)));
}

void payOut(AppRoot& root, const RequestRecord& request, Duration delay, WindowCall accepted)
{
    root.context.lasting.run(payingOut(root.server, request, delay, std::move(accepted)));
}

bool showErrors(AppRoot& root, QStringList errors)
{
    errors.removeAll(QString());
    QString list;
    for (qsizetype i = 0; i < errors.size(); ++i)
        list += QString::number(i + 1) + ". " + errors[i] + '\n';
    if (!errors.isEmpty())
        root.context.lasting.run(inform(root.dialogs(), list));
    return !errors.isEmpty();
}

} // namespace slot
