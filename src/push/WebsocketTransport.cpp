#include "push/WebsocketTransport.h"

namespace slot {

WebsocketTransport::WebsocketTransport(Platform& platform, QString hostname, bool isSecure, QString route,
                                       Events events)
    : platform_(platform),
      hostname_(std::move(hostname)),
      isSecure_(isSecure),
      route_(std::move(route)),
      events_(std::move(events))
{
    greeting_ = platform.http.send({.url = address("http")}, [this](const HttpResponse& response) {
        if (response.status == 0)
            return;
        sessionId_ = QString::fromUtf8(response.body).section(':', 0, 0);
        openWebSocket();
    });
}

void WebsocketTransport::send(const QByteArray& message)
{
    if (webSocket_)
        webSocket_->send(message);
}

QStringList WebsocketTransport::decode(const QString& data)
{
    // Several messages travel as FRAME, a length, FRAME, that many characters, and so on.
    constexpr QChar FRAME(0xfffd);
    if (!data.startsWith(FRAME))
        return {data};

    QStringList messages;
    for (QStringView rest = data; rest.startsWith(FRAME);) {
        const qsizetype mark = rest.indexOf(FRAME, 1);
        const QStringView digits = rest.sliced(1, std::max<qsizetype>(0, mark - 1));
        bool readable = false;
        const qsizetype length = digits.toUInt(&readable);
        if (!readable || !std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); }) ||
            length > rest.size() - mark - 1)
            break;
        messages.append(rest.sliced(mark + 1, length).toString());
        rest = rest.sliced(mark + 1 + length);
    }
    return messages;
}

QString WebsocketTransport::address(const QString& scheme) const
{
    return scheme + (isSecure_ ? "s://" : "://") + hostname_ + '/';
}

void WebsocketTransport::openWebSocket()
{
    const auto received = [this](const QString& text) {
        for (const QString& message : decode(text))
            events_.onMessage(message);
    };
    const auto failed = [over = events_.onReconnectSocket](const QString& reason) {
        qDebug("The push channel has failed: %s", qUtf8Printable(reason));
        over();
    };
    webSocket_.emplace(platform_, address("ws") + route_ + '/', address("http"),
                       WebSocket::Events{.opened = events_.onConnectSocket,
                                         .message = received,
                                         .closed = events_.onReconnectSocket,
                                         .failed = failed});
}

} // namespace slot
