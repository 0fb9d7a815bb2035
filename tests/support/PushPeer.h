#pragma once

#include "support/VirtualPlatform.h"

#include <QJsonObject>

namespace slot::test {

/// The push server of a test: accepts the client's newest WebSocket, and trades messages with it.
class PushPeer : Pinned {
public:
    explicit PushPeer(VirtualSockets& sockets);

    /// One unmasked frame with that first byte.
    static QByteArray frame(const QByteArray& payload, std::uint8_t first = 0x81);
    /// The header that accepts that opening request.
    static QByteArray acceptance(const QByteArray& request);

    struct Frame {
        std::uint8_t first;
        QByteArray payload;
    };
    /// Takes the client's first frame off those bytes.
    static std::optional<Frame> takeFrame(QByteArray& bytes);

    bool connected() const { return peer_ && peer_->open && upgraded_; }
    void say(const QJsonObject& message);
    void sendBytes(const QByteArray& bytes);
    void hangUp(const QString& error = {});

    Signal<const QJsonObject&> heard;

private:
    void read();

    VirtualSockets::Peer* peer_ = nullptr;
    bool upgraded_ = false;
    Handle listening_;
};

} // namespace slot::test
