#pragma once

#include "core/Handle.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace slot {

/// A TCP connection. Destroying it, also from inside one of its events, sends what was written and hangs up.
class Socket : Pinned {
public:
    /// They come later, never from inside a call; `closed` comes at most once, and last.
    struct Events {
        Callback connected;
        std::function<void(const QByteArray&)> received;
        /// `error` is empty when the peer simply hung up.
        std::function<void(const QString& error)> closed;
    };

    virtual ~Socket() = default;
    virtual void write(const QByteArray& bytes) = 0;
};

class Sockets : Pinned {
public:
    virtual ~Sockets() = default;
    virtual std::unique_ptr<Socket> connect(const QString& host, int port, bool tls, Socket::Events events) = 0;
};

} // namespace slot
