#pragma once

#include "platform/Storage.h"

namespace slot {

/// An entry in the desktop's keyring, named after the data directory.
class Keyring final : public Secrets {
public:
    explicit Keyring(const QString& directory);

    Handle read(std::function<void(Reading)> done) override;
    Handle write(const QString& secret, std::function<void(bool stored)> done) override;

private:
    QString key_;
};

} // namespace slot
