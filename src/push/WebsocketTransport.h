#pragma once

#include "push/WebSocket.h"

namespace slot {

/// One attempt to reach the push server: a GET of its root, then the WebSocket. It connects when it is made,
/// disconnects when it is destroyed, and is never used twice.
class WebsocketTransport : Pinned {
public:
    /// For the GET and the handshake together: a slow network gets its answers, and a silent server is left.
    static constexpr Duration longestAttempt = 10s;

    struct Events {
        Callback onConnectSocket;
        std::function<void(const QString&)> onMessage;
        /// The attempt is over, for whatever reason; the receiver may destroy the transport.
        Callback onReconnectSocket;
    };

    WebsocketTransport(Platform& platform, QString hostname, bool isSecure, QString route, Events events);

    /// Dropped unless the connection is open.
    void send(const QByteArray& message);
    const QString& sessionId() const { return sessionId_; }

    /// The messages in the text of one frame.
    static QStringList decode(const QString& data);

private:
    QString address(const QString& scheme) const;
    void openWebSocket();
    /// Falls silent, and says that the attempt is over.
    void end(const QString& failure = {});

    Platform& platform_;
    QString hostname_;
    bool isSecure_;
    QString route_;
    QString sessionId_;
    Events events_;
    Handle deadline_;
    Handle greeting_;
    std::optional<WebSocket> webSocket_;
};

} // namespace slot
