/*
 * Provides the servers that the network tests talk to. Each new connection becomes a socket in
 * peers, is passed to serve() and then starts TLS if there is an identity. WebServer uses serve()
 * to wait for whole requests, store them and call the answer that the test has set.
 */
#include "desktop/Loopback.h"

#include <QProcess>
#include <QRegularExpression>

namespace slot {

// Needs the openssl command. It prints the key and the certificate to the same output, and each Qt
// class picks its own part from that text.
Identity Identity::of(const QString& address)
{
    QProcess openssl;
    openssl.startCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout - -days 1 "
                         "-subj /CN=test -addext subjectAltName=IP:" +
                         address);
    openssl.waitForFinished();
    const QByteArray pem = openssl.readAllStandardOutput();
    return {QSslCertificate(pem), QSslKey(pem, QSsl::Ec)};
}

Loopback::Loopback(std::optional<Identity> identity) : identity_(std::move(identity))
{
    listen(QHostAddress::LocalHost);
}

QUrl Loopback::url(const QString& path) const
{
    return QString("%1://127.0.0.1:%2").arg(identity_ ? "https" : "http").arg(serverPort()) + path;
}

void Loopback::incomingConnection(qintptr descriptor)
{
    // Owned by the server and never taken from peers, so tests can still inspect a connection
    // after it has closed.
    auto* peer = new QSslSocket(this);
    peer->setSocketDescriptor(descriptor);
    peers.append(peer);
    // Comes before encryption starts, so the handler is connected before the first request can
    // arrive.
    serve(*peer);
    if (!identity_)
        return;
    peer->setLocalCertificate(identity_->certificate);
    peer->setPrivateKey(identity_->key);
    // Clients present no certificate, so none is asked for.
    peer->setPeerVerifyMode(QSslSocket::VerifyNone);
    peer->startServerEncryption();
}

// The length is always that of the given body, so a test gets a broken answer by cutting the
// result.
QByteArray WebServer::response(int status, const QByteArray& body, const QByteArray& headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
           headers + "\r\n" + body;
}

void WebServer::alwaysAnswer(const QByteArray& bytes)
{
    answer = [bytes](QSslSocket& peer) { peer.write(bytes); };
}

void WebServer::serve(QSslSocket& peer)
{
    connect(&peer, &QSslSocket::readyRead, this, [this, &peer] {
        // Only looks at the bytes: an incomplete request stays in the socket until more arrives
        // and this runs again.
        const QByteArray bytes = peer.peek(peer.bytesAvailable());
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        // Without the header the match is empty and reads as 0, so the request ends at its blank
        // line. With headEnd at 100 and a body of 7, it takes 100 + 4 + 7 = 111 bytes.
        const int bodySize = QRegularExpression("Content-Length: (\\d+)").match(bytes).captured(1).toInt();
        if (headEnd < 0 || bytes.size() < headEnd + 4 + bodySize)
            return;
        // Takes all that has arrived, which counts on a client that awaits each answer before its
        // next request.
        requests.append(peer.readAll());
        answer(peer);
    });
}

} // namespace slot
