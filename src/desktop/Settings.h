#pragma once

#include "platform/Platform.h"

#include <QSslCertificate>

#include <variant>

namespace slot {

struct Settings {
    Servers servers;
    QList<QSslCertificate> trusted;
    QString dataDir;
};

/// What to say in place of running: the help, the version or a complaint.
struct Farewell {
    QString text;
    int exitCode = 0;
};

/// The build's defaults under the flags of a command line, whose first word is the program.
std::variant<Settings, Farewell> parseSettings(const QStringList& arguments);

/// The same, but a farewell is printed and ends the program.
Settings readSettings(const QStringList& arguments);

} // namespace slot
