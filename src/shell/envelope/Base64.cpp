/*
 * Converts bytes or text to Base64 and back, filtering the digits before they are read.
 */
#include "shell/envelope/Base64.h"

namespace slot::Base64 {
namespace {

bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

QByteArray encoder(const QByteArray& data)
{
    return data.toBase64();
}

QByteArray decoder(const QByteArray& str)
{
    QByteArray digits;
    digits.reserve(str.size());
    for (const char c : str) {
        // Two digits are the fewest that give a byte, so after "QQ" a "=" ends the text, while in
        // "Q=Q=" the first is skipped and the second ends it.
        if (c == '=' && digits.size() % 4 >= 2)
            break;
        if (inAlphabet(c))
            digits += c;
    }
    return QByteArray::fromBase64(digits);
}

QByteArray encode(const QString& value)
{
    return encoder(value.toUtf8());
}

QString decode(const QByteArray& str)
{
    return QString::fromUtf8(decoder(str));
}

} // namespace slot::Base64
