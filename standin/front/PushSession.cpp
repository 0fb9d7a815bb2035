#include "standin/front/PushSession.h"

#include <QCryptographicHash>
#include <QList>
#include <QtEndian>

namespace slot::standin {
namespace {

enum Opcode { text = 1, close = 8, ping = 9, pong = 10 };
enum CloseCode { protocolError = 1002, unsupportedData = 1003, tooLarge = 1004 };

constexpr int finalBit = 0x80;
constexpr int maskBit = 0x80;
constexpr int opcodeBits = 0x0f;
constexpr int lengthBits = 0x7f;
constexpr int lengthIn16Bits = 126;
constexpr int lengthIn64Bits = 127;
constexpr int maskSize = 4;

QByteArray bigEndian16(qsizetype number)
{
    return QByteArray().append(char(number >> 8)).append(char(number));
}

/// No payload here needs the 64-bit length.
QByteArray frame(Opcode opcode, const QByteArray& payload)
{
    const QByteArray length = payload.size() < lengthIn16Bits ? QByteArray(1, char(payload.size()))
                                                              : char(lengthIn16Bits) + bigEndian16(payload.size());
    return char(finalBit | opcode) + length + payload;
}

QByteArray closeFrame(CloseCode code)
{
    return frame(close, bigEndian16(code));
}

QByteArray plainResponse(const QByteArray& status, const QByteArray& body = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray upgradeResponse(const QByteArray& key)
{
    const QByteArray digest =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1);
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           digest.toBase64() + "\r\n\r\n";
}

/// `name` is in lower case and ends in its colon.
QByteArray field(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& line : header.split('\n')) {
        if (line.toLower().startsWith(name))
            return line.mid(name.size()).trimmed();
    }
    return {};
}

} // namespace

QByteArray PushSession::receive(const QByteArray& bytes)
{
    if (finished())
        return {};

    input_ += bytes;
    QByteArray output;
    while (!finished()) {
        const auto piece = state_ == State::header ? readHeader() : readFrame();
        if (!piece)
            break;
        output += *piece;
    }
    return output;
}

std::optional<QByteArray> PushSession::readHeader()
{
    const QByteArray emptyLine = "\r\n\r\n";
    const qsizetype end = input_.indexOf(emptyLine);
    if ((end < 0 ? input_.size() : end) > longestHeader)
        return finish(plainResponse("431 Request Header Fields Too Large"));
    if (end < 0)
        return std::nullopt;

    const QByteArray header = input_.first(end);
    input_.remove(0, end + emptyLine.size());
    if (header.startsWith("GET / "))
        return finish(plainResponse("200 OK", "standin:"));
    if (!header.startsWith("GET /nodejs/ "))
        return finish(plainResponse("404 Not Found"));

    const QByteArray key = field(header, "sec-websocket-key:");
    if (key.isEmpty() || field(header, "upgrade:").toLower() != "websocket" ||
        field(header, "sec-websocket-version:") != "8")
        return finish(plainResponse("400 Bad Request"));

    state_ = State::frames;
    return upgradeResponse(key);
}

std::optional<QByteArray> PushSession::readFrame()
{
    if (input_.size() < 2)
        return std::nullopt;
    const quint8 first = input_.at(0);
    const quint8 second = input_.at(1);
    // Whole, masked frames without extensions are all that a client of this channel sends.
    if ((first & ~opcodeBits) != finalBit || !(second & maskBit))
        return finish(closeFrame(protocolError));

    const int shortLength = second & lengthBits;
    const qsizetype maskAt = shortLength == lengthIn16Bits ? 4 : 2;
    if (input_.size() < maskAt)
        return std::nullopt;
    const qsizetype length =
        shortLength == lengthIn16Bits ? qFromBigEndian<quint16>(input_.constData() + 2) : shortLength;
    if (shortLength == lengthIn64Bits || length > longestMessage)
        return finish(closeFrame(tooLarge));

    const qsizetype payloadAt = maskAt + maskSize;
    if (input_.size() < payloadAt + length)
        return std::nullopt;
    QByteArray payload = input_.sliced(payloadAt, length);
    for (qsizetype i = 0; i < length; ++i)
        payload[i] ^= input_.at(maskAt + i % maskSize);
    input_.remove(0, payloadAt + length);
    return respond(first & opcodeBits, payload);
}

QByteArray PushSession::respond(int opcode, const QByteArray& payload)
{
    switch (opcode) {
    case text: {
        const auto answer = answer_(payload);
        return answer ? frame(text, *answer) : QByteArray();
    }
    case ping:
        return frame(pong, payload);
    case pong:
        return {};
    case close:
        return finish(frame(close, {}));
    default:
        return finish(closeFrame(unsupportedData));
    }
}

QByteArray PushSession::finish(QByteArray lastWords)
{
    state_ = State::finished;
    return lastWords;
}

} // namespace slot::standin
