/*
 * Makes one attempt at a push channel in two steps: an HTTP GET whose reply carries the session
 * id, then a WebSocket to the same host. One deadline starts before the GET, covers both steps and
 * is dropped when the socket opens. Failures and ordinary closes meet in one teardown, which
 * releases the parts and then reports the end.
 */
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
    deadline_ = platform.clock.after(longestAttempt, [this] { end("it has not opened in time"); });
    greeting_ = platform.http.send({.url = address("http")}, [this](const HttpResponse& response) {
        if (response.status == 0)
            return end("its server does not answer");
        // The id is the text before the first colon: "ab12:60:60" gives "ab12".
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
        // Without a second FRAME, mark is -1. The length is then held at 0, and the empty digits
        // fail to parse and end the loop.
        const QStringView digits = rest.sliced(1, std::max<qsizetype>(0, mark - 1));
        bool readable = false;
        const qsizetype length = digits.toUInt(&readable);
        // toUInt alone would also accept a sign or leading spaces. A bad or overlong length ends
        // the loop but keeps the messages already read.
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
    const auto opened = [this] {
        deadline_.reset();
        events_.onConnectSocket();
    };
    webSocket_.emplace(platform_, address("ws") + route_ + '/', address("http"),
                       WebSocket::Events{.opened = opened,
                                         .message = received,
                                         .closed = [this] { end(); },
                                         .failed = [this](const QString& reason) { end(reason); }});
}

void WebsocketTransport::end(const QString& failure)
{
    if (!failure.isEmpty())
        qDebug("The push channel has failed: %s", qUtf8Printable(failure));
    // The callback is copied out, because the receiver may destroy the transport while it runs.
    const Callback over = events_.onReconnectSocket;
    deadline_.reset();
    greeting_.reset();
    // This may run inside the WebSocket's own last event, which it calls from a local so that it
    // can be destroyed here.
    webSocket_.reset();
    over();
}

} // namespace slot
