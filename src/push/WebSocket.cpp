/*
 * Runs the client side of a WebSocket over one socket, as a state machine that goes from
 * connecting to open, then sometimes through closing, to closed. Incoming bytes gather in one
 * buffer: the reply header is cut off first, then whole frames are taken and handled one by one
 * until only part of one is left. Frames go out through a single writer, which builds and masks
 * them. Code that reads the buffer marks the state as closed and leaves the teardown to its
 * caller, because the last event may destroy the object.
 */
#include "push/WebSocket.h"

#include <QCryptographicHash>
#include <QMap>

namespace slot {
namespace {

constexpr qsizetype largestHeader = qsizetype(16) * 1024;
constexpr std::uint64_t largestFrame = std::uint64_t(1024) * 1024;

constexpr std::uint8_t topBit = 0x80; // FIN in a frame's first byte, "masked" in its second
constexpr std::uint8_t lengthIn16Bits = 126;
constexpr std::uint8_t lengthIn64Bits = 127;
constexpr qsizetype maskSize = 4;

int defaultPort(const QUrl& url)
{
    return url.scheme() == "wss" ? 443 : 80;
}

QByteArray randomBytes(Random& random, qsizetype count, int below)
{
    QByteArray bytes(count, 0);
    std::ranges::generate(bytes, [&] { return char(random.below(below)); });
    return bytes;
}

// The most significant byte comes first: 1002 in two bytes is shifted by 8, then by 0, and gives
// 0x03 0xEA.
QByteArray bigEndian(std::uint64_t value, int size)
{
    QByteArray bytes;
    while (size-- > 0)
        bytes += char(value >> (8 * size));
    return bytes;
}

// XOR undoes itself, so the same function masks and unmasks. An empty mask leaves the payload as
// it is, which takeFrame needs for unmasked frames.
QByteArray masked(QByteArray payload, const QByteArray& mask)
{
    for (qsizetype i = 0; i < payload.size() && !mask.isEmpty(); ++i)
        payload[i] = char(payload[i] ^ mask[i % maskSize]);
    return payload;
}

} // namespace

// Members are initialised in the order of their declaration, and socket_ is the last, so the key,
// the state and the buffer are ready before a socket callback can use them.
WebSocket::WebSocket(Platform& platform, QUrl url, QString origin, Events events)
    : platform_(platform),
      url_(std::move(url)),
      origin_(std::move(origin)),
      events_(std::move(events)),
      key_(randomBytes(platform.random, 16, 128).toBase64()),
      socket_(platform.sockets.connect(url_.host(), url_.port(defaultPort(url_)), url_.scheme() == "wss",
                                       {.connected = [this] { sendHandshake(); },
                                        .received = [this](const QByteArray& bytes) { receive(bytes); },
                                        .closed = [this](const QString& error) { end(error); }}))
{
}

void WebSocket::send(const QByteArray& text)
{
    if (state_ == State::open)
        write(Opcode::text, text);
}

void WebSocket::sendHandshake()
{
    QUrl peer = url_;
    // QUrl takes -1 as "no port": wss on 443 sends a bare host, while 8443 stays in the Host
    // field.
    if (peer.port() == defaultPort(peer))
        peer.setPort(-1);
    const QStringList lines{"GET " + (peer.path().isEmpty() ? "/" : peer.path(QUrl::FullyEncoded)) + " HTTP/1.1",
                            "Host: " + peer.authority(QUrl::FullyEncoded),
                            "Upgrade: websocket",
                            "Connection: Upgrade",
                            "Sec-WebSocket-Key: " + key_,
                            "Sec-WebSocket-Origin: " + origin_,
                            "Sec-WebSocket-Version: 8",
                            "Cookie: "};
    socket_->write(lines.join("\r\n").toUtf8() + "\r\n\r\n");
}

bool WebSocket::accepts(const QByteArray& header) const
{
    QStringList lines = QString::fromLatin1(header).split("\r\n");
    if (!lines.takeFirst().startsWith("HTTP/1.1 101 "))
        return false;

    QMap<QString, QString> fields;
    for (const QString& line : lines) {
        // Less than 1 covers a missing separator (-1) and an empty name (0); either one rejects
        // the whole reply.
        if (line.indexOf(": ") < 1)
            return false;
        fields[line.section(": ", 0, 0).toLower()] = line.section(": ", 1);
    }
    // The key goes into the hash as the Base64 text that was sent, not as its 16 raw bytes.
    const QByteArray proof =
        QCryptographicHash::hash(key_ + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    return fields["upgrade"].toLower() == "websocket" && fields["connection"].toLower() == "upgrade" &&
           fields["sec-websocket-accept"] == QLatin1String(proof);
}

void WebSocket::receive(const QByteArray& bytes)
{
    buffer_ += bytes;
    if (state_ == State::connecting)
        readHeader();
    // The first frames may arrive together with the header, so they are looked for at once. The
    // state is tested again after each frame, since handling one may close the connection, and the
    // rest of the buffer is then ignored.
    while (state_ == State::open || state_ == State::closing) {
        const auto frame = takeFrame();
        if (!frame)
            break;
        handle(*frame);
    }
    if (state_ == State::closed)
        end();
}

void WebSocket::readHeader()
{
    const QByteArray emptyLine = "\r\n\r\n";
    // The empty line must lie within the first 16384 bytes. Until that many have come, its absence
    // means waiting for more; after that it ends the connection.
    const qsizetype length = buffer_.left(largestHeader).indexOf(emptyLine);
    if (length < 0 && buffer_.size() < largestHeader)
        return;
    if (length < 0 || !accepts(buffer_.left(length))) {
        state_ = State::closed;
        return;
    }
    buffer_.remove(0, length + emptyLine.size());
    // The state changes before the event, or a send from inside opened() would be dropped.
    state_ = State::open;
    events_.opened();
}

// Nothing leaves the buffer until a frame is whole, so a partial one is parsed again from its
// first byte when more arrives. An empty result means that, or a frame over the limit, which has
// set the state to closed.
std::optional<WebSocket::Frame> WebSocket::takeFrame()
{
    if (buffer_.size() < 2)
        return std::nullopt;
    const auto first = std::uint8_t(buffer_[0]);
    const auto second = std::uint8_t(buffer_[1]);

    std::uint64_t length = second & 0x7f;
    // Up to 125 the seven bits are the length itself. A second byte of 0x7E followed by 0x01 0x00
    // announces 256 bytes of payload after a head of 4.
    const qsizetype lengthSize = length == lengthIn64Bits ? 8 : length == lengthIn16Bits ? 2 : 0;
    const qsizetype maskLength = (second & topBit) != 0 ? maskSize : 0;
    const qsizetype headSize = 2 + lengthSize + maskLength;
    if (buffer_.size() < headSize)
        return std::nullopt;
    if (lengthSize > 0)
        length = buffer_.mid(2, lengthSize).toHex().toULongLong(nullptr, 16);

    // This must come before the casts to qsizetype below, where a huge 64-bit length could turn
    // negative.
    if (length > largestFrame)
        state_ = State::closed;
    if (state_ == State::closed || buffer_.size() < headSize + qsizetype(length))
        return std::nullopt;

    Frame frame{.extensionBits = std::uint8_t(first & 0x70),
                .opcode = Opcode(first & 0x0f),
                .payload = masked(buffer_.mid(headSize, qsizetype(length)), buffer_.mid(2 + lengthSize, maskLength))};
    buffer_.remove(0, headSize + qsizetype(length));
    return frame;
}

void WebSocket::handle(const Frame& frame)
{
    if (state_ == State::closing && frame.opcode != Opcode::close)
        return;
    if (frame.extensionBits != 0)
        return refuse(1002, "RSV must be 0.");
    if (frame.opcode >= Opcode::close && frame.payload.size() >= lengthIn16Bits)
        return refuse(1004, "Payload of control frame must be less than 126 bytes.");

    switch (frame.opcode) {
    case Opcode::text:
        return events_.message(QString::fromUtf8(frame.payload));
    case Opcode::ping:
        return write(Opcode::pong, frame.payload);
    case Opcode::pong:
        return;
    case Opcode::close:
        // The old state tells who began. From open, the peer did and gets a close in answer; from
        // closing, ours has already gone out.
        if (std::exchange(state_, State::closed) == State::open)
            write(Opcode::close, {});
        return;
    case Opcode::continuation:
        return refuse(1003, "Received continuation frame, which is not implemented.");
    case Opcode::binary:
        return refuse(1003, "Received binary data, which is not supported.");
    }
    // Four bits can hold values that have no enumerator, such as 3 or 11, and those drop out of
    // the switch to this line.
    refuse(1002, "Received unknown opcode: " + QByteArray::number(int(frame.opcode)));
}

void WebSocket::refuse(std::uint16_t code, const QByteArray& reason)
{
    // A malformed close from the peer can lead here a second time; the first close and its
    // deadline then stand.
    if (std::exchange(state_, State::closing) == State::closing)
        return;
    write(Opcode::close, bigEndian(code, 2) + reason);
    // A peer that never answers must not keep the channel half open for good.
    closeDeadline_ = platform_.clock.after(5s, [this] { end(); });
}

void WebSocket::write(Opcode opcode, QByteArray payload)
{
    const auto length = std::uint64_t(payload.size());
    QByteArray frame(1, char(topBit | std::uint8_t(opcode)));
    // The top bit marks the frame as masked in each of the three forms. A payload of 300 bytes
    // gives 0xFE 0x01 0x2C.
    if (length < lengthIn16Bits)
        frame += char(topBit | length);
    else if (length <= UINT16_MAX)
        frame += char(topBit | lengthIn16Bits) + bigEndian(length, 2);
    else
        frame += char(topBit | lengthIn64Bits) + bigEndian(length, 8);

    const QByteArray mask = randomBytes(platform_.random, maskSize, 256);
    socket_->write(frame + mask + masked(std::move(payload), mask));
}

void WebSocket::end(const QString& error)
{
    // This is read before state_ is overwritten. An error while still connecting is reported as
    // closed, not as failed.
    const bool failed = !error.isEmpty() && state_ != State::connecting;
    // The event is called from a local, because the receiver may destroy this object inside it; no
    // member may be touched after that.
    const Events events = std::move(events_);
    state_ = State::closed;
    closeDeadline_.reset();
    socket_.reset();
    if (failed)
        events.failed(error);
    else
        events.closed();
}

} // namespace slot
