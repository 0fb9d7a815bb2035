#pragma once

#include "platform/Socket.h"

#include <QObject>
#include <QSslError>

namespace slot {

class DesktopSockets final : public Sockets {
public:
    explicit DesktopSockets(const QList<QSslCertificate>& trusted);

    std::unique_ptr<Socket> connect(const QString& host, int port, bool tls, Socket::Events events) override;

private:
    QList<QSslError> forgiven_;
    QObject wires_; // their parent: a wire outlives its socket until it has hung up
};

} // namespace slot
