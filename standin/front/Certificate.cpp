#include "standin/front/Certificate.h"

#include <QProcess>

#include <stdexcept>

namespace slot::standin {

Identity makeIdentity()
{
    QProcess openssl;
    openssl.startCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 "
                         "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout - -out -");
    if (!openssl.waitForFinished())
        throw std::runtime_error("cannot run openssl: " + openssl.errorString().toStdString());

    const QByteArray pem = openssl.readAllStandardOutput();
    Identity identity{QSslCertificate(pem), QSslKey(pem, QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull())
        throw std::runtime_error("openssl made no certificate: " + openssl.readAllStandardError().toStdString());
    return identity;
}

} // namespace slot::standin
