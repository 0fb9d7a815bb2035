#include "core/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace slot {
namespace {

QString plainDecimal(double number)
{
    return QString::number(number == 0 ? 0 : number, 'f', QLocale::FloatingPointShortest);
}

} // namespace

Money whole(Money sum)
{
    return std::trunc(sum);
}

Money rounded(Money sum)
{
    const Money below = std::floor(sum);
    return sum - below < 0.5 ? below : below + 1;
}

int toInt(double number)
{
    return int(std::clamp<double>(number, INT_MIN, INT_MAX));
}

QString toText(Money sum)
{
    constexpr double finestPart = 1e6;
    return plainDecimal(sum == whole(sum) ? sum : std::round(sum * finestPart) / finestPart);
}

std::optional<double> json::number(const QJsonValue& value)
{
    bool readable = value.isDouble();
    const double number = value.isString() ? value.toString().toDouble(&readable) : value.toDouble();
    if (readable && std::abs(number) <= largestSum)
        return number;
    return std::nullopt;
}

QString json::text(const QJsonValue& value)
{
    if (value.isDouble())
        return plainDecimal(value.toDouble());
    if (value.isBool())
        return value.toBool() ? "true" : "false";
    return value.toString();
}

bool json::flag(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString())
        return !value.toString().isEmpty();
    return value.toBool(value.isObject() || value.isArray());
}

} // namespace slot
