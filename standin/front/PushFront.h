#pragma once

#include "standin/front/Log.h"
#include "standin/rules/Server.h"

#include <QTcpServer>

namespace slot::standin {

/// The push server's port.
class PushFront : Pinned {
public:
    /// Listens on 127.0.0.1; port 0 is any free one. Throws std::runtime_error if it cannot.
    PushFront(Server& server, quint16 port, Log log);

    quint16 port() const { return listener_.serverPort(); }

private:
    void serve(QTcpSocket* socket);
    std::optional<QByteArray> answer(const QByteArray& envelope);

    Server& server_;
    Log log_;
    QTcpServer listener_; ///< the parent of its connections
};

} // namespace slot::standin
