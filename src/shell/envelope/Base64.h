#pragma once

#include <QByteArray>
#include <QString>

namespace slot::Base64 {

QByteArray encoder(const QByteArray& data);
/// Skips whatever is not of the alphabet, and stops at a "=" in the third or fourth place of a group.
QByteArray decoder(const QByteArray& str);

/// The same, over the UTF-8 form of a text.
QByteArray encode(const QString& value);
QString decode(const QByteArray& str);

} // namespace slot::Base64
