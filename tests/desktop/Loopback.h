#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

namespace slot {

/// A fresh self-signed certificate.
struct Identity {
    static Identity of(const QString& address = "127.0.0.1");

    QSslCertificate certificate;
    QSslKey key;
};

/// A TCP server on a free port, with TLS if it has an identity.
class Loopback : public QTcpServer {
public:
    explicit Loopback(std::optional<Identity> identity = {});

    QUrl url(const QString& path = "/") const;

    QList<QSslSocket*> peers;

private:
    void incomingConnection(qintptr descriptor) override;
    virtual void serve(QSslSocket& /*peer*/) {}

    std::optional<Identity> identity_;
};

/// Gathers whole HTTP requests, and leaves the answer, byte for byte, to the test.
class WebServer final : public Loopback {
public:
    using Loopback::Loopback;

    static QByteArray response(int status, const QByteArray& body = {}, const QByteArray& headers = {});
    void alwaysAnswer(const QByteArray& bytes);

    std::function<void(QSslSocket&)> answer = [](QSslSocket&) {};
    QByteArrayList requests;

private:
    void serve(QSslSocket& peer) override;
};

} // namespace slot
