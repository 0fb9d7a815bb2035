#pragma once

#include <QJsonObject>

#include <optional>

// The text form of every request, reply and push message. Despite the names, it hides nothing from anyone.
namespace slot {

/// Writes JSON.
QString json_decode(const QJsonObject& data);
/// Reads JSON; nothing unless the text holds an object.
std::optional<QJsonObject> json_encode(const QString& data);

QByteArray encrypt(const QJsonObject& data);
std::optional<QJsonObject> decrypt(const QByteArray& data);

} // namespace slot
