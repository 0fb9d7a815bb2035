/*
 * Keeps files by name in one directory, telling whether they exist, reading them whole and writing
 * them whole.
 */
#pragma once

#include "platform/Storage.h"

#include <QDir>

namespace slot {

/// Makes its directory at the first write.
class DesktopStorage final : public Storage {
public:
    explicit DesktopStorage(const QString& directory) : directory_(directory) {}

    bool appExistsFile(const QString& fileName) const override { return directory_.exists(fileName); }
    std::optional<QByteArray> appReadFile(const QString& fileName) const override;
    bool appWriteFile(const QByteArray& data, const QString& fileName) override;

private:
    // True as well if the directory is already there; its permissions are then left alone.
    bool makeDirectory() const;

    QDir directory_;
};

} // namespace slot
