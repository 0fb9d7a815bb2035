#pragma once

#include "platform/Storage.h"

#include <QObject>

#include <memory>

namespace slot {

/// An entry in the desktop's keyring, named after the data directory. The keyring is spoken to on a thread of its own,
/// so that it answers while this one is busy; the answers come back here, for as long as the Keyring lives.
class Keyring final : public Secrets {
public:
    /// Where that thread hands the answers back.
    struct Return;

    explicit Keyring(const QString& directory);
    ~Keyring() override;

    Handle read(std::function<void(Reading)> done) override;
    Handle write(const QString& secret, std::function<void(bool stored)> done) override;

private:
    QString key_;
    QObject inbox_;
    std::shared_ptr<Return> return_;
};

} // namespace slot
