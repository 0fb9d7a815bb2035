#pragma once

#include "shell/AppRoot.h"

namespace slot {

QString createUserLogin(Random& random, qint64 unixTime);
QString createUserPassword(Random& random);

/// The device's account, which the lobby and the games share: the login in a file, the password in protected storage.
class Account : Pinned {
public:
    static constexpr auto APP_CONFIG_FILE = "configApp.xml";

    /// What a root adds when it is the one to register the device.
    struct Registration {
        QJsonObject fields;
        QString element; ///< follows `login` in the file
        QString text;
    };

    Account(AppRoot& root, Registration registration) : root_(root), registration_(std::move(registration)) {}

    /// Reads the account, or makes and registers one, and gives it to the root's server link. A password that an
    /// older file holds in the clear is the account's, and takes the place of what protected storage holds. It leaves
    /// the file, every other byte of which stays as it stands, once storage holds exactly it; until then the next start
    /// tries again. A file keeps it where no cut of its bytes takes the password alone, and the trace says why.
    /// When that fails it tells the player, closes the application and does not come back.
    Script establish();

    const QString& nicname() const { return nicname_; }

private:
    Script read();
    Script create();
    QByteArray configXML() const;

    AppRoot& root_;
    Registration registration_;
    QString nicname_;
};

} // namespace slot
