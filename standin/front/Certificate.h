#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace slot::standin {

struct Identity {
    QSslCertificate certificate;
    QSslKey key;
};

/// A new self-signed certificate for localhost and 127.0.0.1. Its key never touches the disk.
/// Throws std::runtime_error if the `openssl` command cannot make one.
Identity makeIdentity();

} // namespace slot::standin
