#pragma once

#include "stage/AssetError.h"

#include <QMap>

#include <vector>

namespace slot {

/// An element of a clip file, as written.
struct Markup {
    QString tag;
    QMap<QString, QString> attributes;
    QString text;
    std::vector<Markup> children;
    QString file; ///< from the library's root
    qint64 line = 0;

    /// The file's root element.
    static Markup read(const QString& root, const QString& file);

    AssetError error(const QString& reason) const { return {file + ':' + QString::number(line), reason}; }
    /// A picture named in this element, as "folder/file#id".
    QString fullSource(const QString& source) const;
};

} // namespace slot
