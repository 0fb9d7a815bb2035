/*
 * Opens plain or TLS connections and passes on what Qt signals as events, posted through an inbox.
 * Received bytes are posted as they come, and the closing is posted once, after the last of them.
 * The wire belongs to DesktopSockets rather than to its Connection, so it can still send what is
 * left after the socket is gone.
 */
#include "desktop/DesktopSockets.h"

#include "core/Clock.h"
#include "desktop/Inbox.h"
#include "desktop/Trust.h"

#include <QSslSocket>
#include <QTimer>

namespace slot {
namespace {

class Connection final : public Socket {
public:
    Connection(QSslSocket& wire, bool tls, Events events) : wire_(wire), events_(std::move(events))
    {
        // Over TLS, Qt emits connected() before the handshake, so the event waits for encrypted().
        const auto connected = [this] { inbox_.post(events_.connected); };
        if (tls)
            QObject::connect(&wire, &QSslSocket::encrypted, &inbox_, connected);
        else
            QObject::connect(&wire, &QSslSocket::connected, &inbox_, connected);
        QObject::connect(&wire, &QSslSocket::readyRead, &inbox_, [this] { receive(); });
        QObject::connect(&wire, &QSslSocket::errorOccurred, &inbox_, [this](QAbstractSocket::SocketError error) {
            // The other side's hanging up is an ordinary end, told by an empty error.
            close(error == QAbstractSocket::RemoteHostClosedError ? QString() : wire_.errorString());
        });
        QObject::connect(&wire, &QSslSocket::disconnected, &inbox_, [this] { close({}); });
    }

    ~Connection() override
    {
        constexpr Duration longestGoodbye = 5s;

        // First, so that hanging up below calls nothing in an object that is being destroyed.
        wire_.disconnect(&inbox_);
        wire_.flush(); // now, as the program may be ending
        wire_.disconnectFromHost();
        // With bytes still unsent the wire is only closing, and gets up to 5 s before it is
        // deleted.
        const bool gone = wire_.state() == QAbstractSocket::UnconnectedState;
        QTimer::singleShot(gone ? 0ms : longestGoodbye, &wire_, &QObject::deleteLater);
    }

    void write(const QByteArray& bytes) override
    {
        if (!closed_)
            wire_.write(bytes);
    }

private:
    void receive()
    {
        if (wire_.bytesAvailable() > 0)
            inbox_.post(events_.received, wire_.readAll());
    }

    void close(const QString& error)
    {
        // Bytes that came with the end are posted before the closing.
        receive();
        closed_ = true;
        // An error is often followed by disconnected(), which would close a second time.
        wire_.disconnect(&inbox_);
        inbox_.post(events_.closed, error);
    }

    QSslSocket& wire_;
    Events events_;
    Inbox inbox_;
    bool closed_ = false;
};

} // namespace

DesktopSockets::DesktopSockets(const QList<QSslCertificate>& trusted) : forgiven_(forgivenFor(trusted)) {}

std::unique_ptr<Socket> DesktopSockets::connect(const QString& host, int port, bool tls, Socket::Events events)
{
    auto* wire = new QSslSocket(&wires_);
    // Made before connecting, so that its listeners miss no signal.
    auto socket = std::make_unique<Connection>(*wire, tls, std::move(events));
    if (tls) {
        wire->ignoreSslErrors(forgiven_);
        wire->connectToHostEncrypted(host, quint16(port));
    } else {
        wire->connectToHost(host, quint16(port));
    }
    return socket;
}

} // namespace slot
