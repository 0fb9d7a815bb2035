#pragma once

#include <QSslCertificate>
#include <QSslError>

namespace slot {

/// The errors to forgive a server that shows one of these certificates: only that no authority vouches for it.
/// Making them authorities instead would have Qt read all of the system's at start-up, and not on demand.
inline QList<QSslError> forgivenFor(const QList<QSslCertificate>& trusted)
{
    QList<QSslError> errors;
    for (const QSslCertificate& certificate : trusted)
        for (const auto error : {QSslError::SelfSignedCertificate, QSslError::UnableToGetLocalIssuerCertificate,
                                 QSslError::UnableToVerifyFirstCertificate})
            errors.append(QSslError(error, certificate));
    return errors;
}

} // namespace slot
