/*
 * Plays the server's end of a WebSocket over the virtual sockets. The first bytes of a connection
 * are answered with the handshake; later ones are cut into frames, decrypted and passed on through
 * heard. In the other direction, say encrypts a message and frames it.
 */
#include "support/PushPeer.h"

#include "shell/envelope/Envelope.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

namespace slot::test {

PushPeer::PushPeer(VirtualSockets& sockets)
    : listening_(sockets.accepted.listen([this](VirtualSockets::Peer& peer) {
          // A newer connection replaces the former, so the handshake has to start over.
          peer_ = &peer;
          upgraded_ = false;
          peer.onHeard = [this] { read(); };
      }))
{
}

QByteArray PushPeer::frame(const QByteArray& payload, std::uint8_t first)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, as the protocol wants. A payload of 5 bytes gives
    // the length byte 5; one of 200 gives 126, then 0x00 0xC8.
    out << quint8(first);
    if (payload.size() < 126)
        out << quint8(payload.size());
    else if (payload.size() <= 0xffff)
        out << quint8(126) << quint16(payload.size());
    else
        out << quint8(127) << quint64(payload.size());
    return header + payload;
}

QByteArray PushPeer::acceptance(const QByteArray& request)
{
    const QString key = QRegularExpression("Sec-WebSocket-Key: (\\S+)").match(request).captured(1);
    const QByteArray digest =
        QCryptographicHash::hash(key.toLatin1() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1);
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           digest.toBase64() + "\r\n\r\n";
}

// Expects a whole, masked frame at the front. For 5 bytes of payload the mask starts at 2, the
// payload at 6, and 11 bytes are removed; for 200 they start at 4 and 8, and 208 go.
std::optional<PushPeer::Frame> PushPeer::takeFrame(QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const int shortLength = bytes.at(1) & 0x7f;
    const int lengthBytes = shortLength == 127 ? 8 : shortLength == 126 ? 2 : 0;
    const qsizetype length = lengthBytes > 0 ? bytes.mid(2, lengthBytes).toHex().toLongLong(nullptr, 16) : shortLength;
    const QByteArray mask = bytes.mid(2 + lengthBytes, 4);

    Frame taken{std::uint8_t(bytes.at(0)), bytes.mid(6 + lengthBytes, length)};
    for (qsizetype i = 0; i < length; ++i)
        taken.payload[i] = char(taken.payload[i] ^ mask[i % 4]);
    bytes.remove(0, 6 + lengthBytes + length);
    return taken;
}

void PushPeer::say(const QJsonObject& message)
{
    sendBytes(frame(encrypt(message)));
}

void PushPeer::sendBytes(const QByteArray& bytes)
{
    if (connected())
        peer_->client.received(bytes);
}

void PushPeer::hangUp(const QString& error)
{
    // peer_ is cleared before the client hears of it, so a client that reconnects at once does not
    // have its new peer wiped out.
    if (connected())
        std::exchange(peer_, nullptr)->client.closed(error);
}

void PushPeer::read()
{
    if (!peer_)
        return;
    // The first call takes all the bytes as the opening request, which must therefore arrive in
    // one piece.
    if (!std::exchange(upgraded_, true))
        return sendBytes(acceptance(std::exchange(peer_->heard, {})));
    // Tested for each frame, since a listener of heard may hang up in between. Frames that do not
    // decrypt are dropped.
    while (connected() && !peer_->heard.isEmpty())
        if (const auto message = decrypt(takeFrame(peer_->heard)->payload))
            heard.emit(*message);
}

} // namespace slot::test
