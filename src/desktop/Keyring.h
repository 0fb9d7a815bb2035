#pragma once

#include "platform/Storage.h"

namespace slot {

/// An entry in the desktop's keyring, named after the data directory. The keyring is spoken to on a thread of its own,
/// so that it answers while this one is busy; the answers come back here.
class Keyring final : public Secrets {
public:
    explicit Keyring(const QString& directory);

    Handle read(std::function<void(Reading)> done) override;
    Handle write(const QString& secret, std::function<void(bool stored)> done) override;

private:
    QString key_;
};

} // namespace slot
