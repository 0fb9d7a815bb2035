#pragma once

#include "lobby/Footer.h"
#include "push/WebsocketTransport.h"

namespace slot {

/// Keeps the footer current: asks the push server for the credit, the jackpot and the cashier's state, again and
/// again, and opens the connection anew whenever it is down.
class PushChannel : Pinned {
public:
    PushChannel(const AppRoot& root, Footer& footer);

private:
    void connectSocket();
    void onConnectSocket();
    void onReconnectSocket();
    void onMessage(const QString& imsg);

    void send(const QString& type, const QJsonObject& params);
    QJsonObject account() const { return {{"l", root_.server.login}, {"p", root_.server.passw}}; }

    const AppRoot& root_;
    Footer& footer_;
    /// The open connection or the attempt under way; none once it is over.
    std::optional<WebsocketTransport> mySocket_;
    Scope scope_;
};

} // namespace slot
