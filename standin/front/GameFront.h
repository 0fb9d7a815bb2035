#pragma once

#include "standin/front/Certificate.h"
#include "standin/front/Log.h"
#include "standin/rules/Server.h"

#include <QHttpServer>

namespace slot::standin {

/// The game server's HTTPS side: the probe, the requests, the payment page and the web games.
class GameFront : Pinned {
public:
    /// Listens on 127.0.0.1; port 0 is any free one. Throws std::runtime_error if it cannot.
    GameFront(Server& server, const Identity& identity, quint16 port, Log log);

    quint16 port() const { return port_; }

private:
    QHttpServerResponse serveFolder(const QString& folder, const QHttpServerRequest& request);
    QHttpServerResponse answer(const QString& folder, const QByteArray& form);
    QHttpServerResponse paymentPage(const QByteArray& envelope);
    QHttpServerResponse gamePage(const QString& name);

    Server& server_;
    Log log_;
    QHttpServer http_;
    quint16 port_ = 0;
};

} // namespace slot::standin
