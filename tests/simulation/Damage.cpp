/*
 * Spoils messages at random: damaged() alters at most one spot in a JSON object, and cutOff()
 * shortens raw text. damaged() and damagedValue() call each other to go down into nested objects
 * and arrays, so the spot can lie at any depth.
 */
#include "simulation/Damage.h"

#include <QJsonArray>

namespace slot::test {
namespace {

QJsonValue absurdity(Random& random)
{
    // Several numbers sit at the edge of a type: 2147483648 is one too many for a signed 32-bit
    // integer, 1e19 is too large for a signed 64-bit one, and 8e15 is still exact in a double.
    static const QJsonArray values{
        QJsonValue::Null,
        true,
        false,
        0,
        -1,
        0.5,
        -7.25,
        3,
        1000,
        2147483648.0,
        -2147483649.0,
        8e15,
        -8e15,
        1e19,
        1e308,
        1e-300,
        "",
        "abc",
        "12",
        "-3",
        "1e400",
        "NaN",
        "red",
        "over",
        "bonus_end",
        "forward",
        "<b>'\"\\",
        QString(300, '9'),
        QJsonArray{},
        QJsonArray{1, "x", -4},
        QJsonObject{},
        QJsonObject{{"default", 5}},
    };
    return random.pick(values);
}

QJsonValue damagedValue(const QJsonValue& value, Random& random)
{
    if (random.below(4) == 0)
        return absurdity(random);
    if (value.isObject())
        return damaged(value.toObject(), random);
    // toArray() gives an empty array for a number or a string, so plain values are replaced whole
    // below.
    QJsonArray list = value.toArray();
    if (list.isEmpty())
        return absurdity(random);

    const int index = random.below(int(list.size()));
    if (random.below(5) == 0)
        list.removeAt(index);
    else
        list[index] = damagedValue(list[index], random);
    return list;
}

} // namespace

QJsonObject damaged(const QJsonObject& message, Random& random)
{
    // A spoilt status is only a refusal, which would end most games before they got anywhere.
    QStringList keys = message.keys();
    if (random.below(10) > 0)
        keys.removeAll("status");
    // This is also the case when "status" was the only key and has been held back.
    if (keys.isEmpty())
        return message;

    QJsonObject spoilt = message;
    const QString key = random.pick(keys);
    if (random.below(5) == 0)
        spoilt.remove(key);
    else
        spoilt[key] = damagedValue(message[key], random);
    return spoilt;
}

QByteArray cutOff(const QByteArray& text, Random& random)
{
    // Ten bytes keep 0 to 9, so at least the last one is lost.
    return text.left(random.below(int(text.size())));
}

} // namespace slot::test
