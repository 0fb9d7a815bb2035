#include "standin/front/PushFront.h"

#include "shell/envelope/Envelope.h"
#include "standin/front/PushSession.h"

#include <QTcpSocket>

#include <stdexcept>

namespace slot::standin {
namespace {

constexpr qint64 largestBacklog = 256 * 1024; // each way

} // namespace

PushFront::PushFront(Server& server, quint16 port, Log log) : server_(server), log_(std::move(log))
{
    QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
        while (QTcpSocket* socket = listener_.nextPendingConnection())
            serve(socket);
    });
    if (!listener_.listen(QHostAddress::LocalHost, port))
        throw std::runtime_error("cannot listen on push port " + std::to_string(port));
}

void PushFront::serve(QTcpSocket* socket)
{
    socket->setReadBufferSize(largestBacklog);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);

    PushSession session([this](const QByteArray& envelope) { return answer(envelope); });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, session = std::move(session)]() mutable {
        socket->write(session.receive(socket->readAll()));
        if (socket->bytesToWrite() > largestBacklog)
            socket->abort(); // the peer asks and does not read
        else if (session.finished())
            socket->disconnectFromHost();
    });
}

std::optional<QByteArray> PushFront::answer(const QByteArray& envelope)
{
    const QJsonObject message = decrypt(envelope).value_or(QJsonObject());
    const auto reply = server_.push(message);
    if (!reply)
        return std::nullopt;
    if (message["type"] == "connect")
        log_("push connect");
    return encrypt(*reply);
}

} // namespace slot::standin
