/*
 * Writes a JSON object as compact text, puts that into Base64, reverses two runs of the result and
 * puts it into Base64 once more; reading takes the same steps backwards.
 */
#include "shell/envelope/Envelope.h"

#include "core/BuildSettings.h"
#include "shell/envelope/Base64.h"

#include <QJsonDocument>

#include <algorithm>

namespace slot {
namespace {

/// Its own inverse. A text too short for both runs is left as it is.
QByteArray reordered(QByteArray text)
{
    constexpr auto first = build::envelopeFirstRun;
    constexpr auto second = build::envelopeSecondRun;
    static_assert(first.offset >= 0 && first.length >= 0 && second.length >= 0 && second.length <= second.offset);

    // This length keeps the two runs from overlapping, which is why a second pass restores the
    // text. Were the first run 3 long at offset 2, and the second to start 4 from the end, nine
    // characters would be the least that is reordered.
    if (text.size() >= first.offset + first.length + second.offset) {
        std::reverse(text.begin() + first.offset, text.begin() + first.offset + first.length);
        std::reverse(text.end() - second.offset, text.end() - second.offset + second.length);
    }
    return text;
}

} // namespace

QString json_decode(const QJsonObject& data)
{
    return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> json_encode(const QString& data)
{
    const auto document = QJsonDocument::fromJson(data.toUtf8());
    // Text that does not parse gives a null document, so it ends here just as an array does.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QByteArray encrypt(const QJsonObject& data)
{
    return Base64::encoder(reordered(Base64::encode(json_decode(data))));
}

std::optional<QJsonObject> decrypt(const QByteArray& data)
{
    return json_encode(Base64::decode(reordered(Base64::decoder(data))));
}

} // namespace slot
