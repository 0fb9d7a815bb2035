#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// The account file as XML, read by the encoding that it declares.
namespace slot {

/// The texts of the root's child elements, by name; nothing if the file is not XML.
std::optional<QMap<QString, QString>> elementsOf(const QByteArray& file);

/// The file with the root's `passw` elements cut out of it, each with the space before it, and every other byte as it
/// stands; or why it keeps them: a reader must find the rest to say what the file did, token for token, and each of
/// them must hold that password.
std::variant<QByteArray, const char*> withoutPassword(const QByteArray& file, const QString& password);

} // namespace slot
