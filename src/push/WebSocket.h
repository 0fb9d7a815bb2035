#pragma once

#include "platform/Platform.h"

namespace slot {

/// A client of the WebSocket protocol in its version 8, for text frames only.
class WebSocket : Pinned {
public:
    /// `closed` and `failed` come last, and the receiver may destroy the client inside them.
    struct Events {
        Callback opened;
        std::function<void(const QString&)> message;
        Callback closed;
        /// An I/O failure after it had opened.
        std::function<void(const QString& reason)> failed;
    };

    WebSocket(Platform& platform, QUrl url, QString origin, Events events);

    /// Dropped unless the connection is open.
    void send(const QByteArray& text);

private:
    enum class State { connecting, open, closing, closed };
    enum class Opcode : std::uint8_t { continuation = 0, text = 1, binary = 2, close = 8, ping = 9, pong = 10 };

    struct Frame {
        std::uint8_t extensionBits;
        Opcode opcode;
        QByteArray payload;
    };

    void sendHandshake();
    bool accepts(const QByteArray& header) const;
    void receive(const QByteArray& bytes);
    void readHeader();
    std::optional<Frame> takeFrame();
    void handle(const Frame& frame);
    void refuse(std::uint16_t code, const QByteArray& reason);
    void write(Opcode opcode, QByteArray payload);
    void end(const QString& error = {});

    Platform& platform_;
    QUrl url_;
    QString origin_;
    Events events_;
    State state_ = State::connecting;
    QByteArray key_;
    QByteArray buffer_;
    Handle closeDeadline_;
    std::unique_ptr<Socket> socket_;
};

} // namespace slot
