#include "lobby/PushChannel.h"

#include "shell/envelope/Envelope.h"

namespace slot {

PushChannel::PushChannel(const AppRoot& root, Footer& footer) : root_(root), footer_(footer), scope_(root.clock())
{
    connectSocket();
    // An attempt under way is left to open, to fail or to run out of time; a new one would only start again.
    scope_.every(3s, [this] {
        if (!mySocket_)
            connectSocket();
    });
    scope_.every(2s, [this] { send("checkKassa", account()); });
    scope_.every(1s, [this] { send("checkJackpot", {{"mode", root_._mode}}); });
    scope_.every(1500ms, [this] { send("checkBalance", account()); });
}

void PushChannel::connectSocket()
{
    const Servers& servers = root_.context.servers;
    mySocket_.emplace(root_.platform(), servers.pushHost, servers.pushTls, "nodejs",
                      WebsocketTransport::Events{.onConnectSocket = [this] { onConnectSocket(); },
                                                 .onMessage = [this](const QString& imsg) { onMessage(imsg); },
                                                 .onReconnectSocket = [this] { onReconnectSocket(); }});
}

void PushChannel::onConnectSocket()
{
    send("connect", account());
}

void PushChannel::onReconnectSocket()
{
    mySocket_.reset();
}

void PushChannel::onMessage(const QString& imsg)
{
    const ReplyRecord message(decrypt(imsg.toUtf8()).value_or(QJsonObject()));
    const QString type = message.text("type");
    if (type == "jackpot" && message.raw("mode") == QJsonValue(root_._mode))
        footer_.showJackpot(message.text("jackpot"));
    else if (type == "balance")
        footer_.showCredit(message.text("credit"));
    else if (type == "statusKassa")
        footer_.offerKassa(message.flag("status"));
}

void PushChannel::send(const QString& type, const QJsonObject& params)
{
    if (mySocket_)
        mySocket_->send(encrypt({{"type", type}, {"params", params}}));
}

} // namespace slot
