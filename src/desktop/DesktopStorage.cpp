#include "desktop/DesktopStorage.h"

#include <QSaveFile>

namespace slot {
namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

std::optional<QByteArray> DesktopStorage::appReadFile(const QString& fileName) const
{
    QFile file(directory_.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool DesktopStorage::appWriteFile(const QByteArray& data, const QString& fileName)
{
    QSaveFile file(directory_.filePath(fileName));
    // Flushed by hand: commit() overlooks a failure of its own flush, and would put a cut-off file in place.
    return makeDirectory() && file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly) &&
           file.write(data) == data.size() && file.flush() && file.commit();
}

bool DesktopStorage::makeDirectory() const
{
    const QString path = directory_.absolutePath();
    return directory_.exists() || (QDir().mkpath(path) && QFile::setPermissions(path, ownerOnly | QFile::ExeOwner));
}

} // namespace slot
