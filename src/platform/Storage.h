#pragma once

#include "core/Handle.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace slot {

/// Files in the application's private directory, byte for byte as they stand: what a file says is for its reader to
/// decode, by the encoding that it declares.
class Storage : Pinned {
public:
    virtual ~Storage() = default;

    virtual bool appExistsFile(const QString& fileName) const = 0;
    virtual std::optional<QByteArray> appReadFile(const QString& fileName) const = 0;
    /// All or nothing, and readable by the owner alone.
    [[nodiscard]] virtual bool appWriteFile(const QByteArray& data, const QString& fileName) = 0;
};

/// The one entry in the system's protected storage that belongs to that directory. Answers come later.
class Secrets : Pinned {
public:
    struct Reading {
        bool failed = false;
        std::optional<QString> secret; ///< none when there is no entry
    };

    virtual ~Secrets() = default;

    virtual Handle read(std::function<void(Reading)> done) = 0;
    virtual Handle write(const QString& secret, std::function<void(bool stored)> done) = 0;
};

} // namespace slot
