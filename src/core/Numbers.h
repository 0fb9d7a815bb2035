#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace slot {

/// Credits. A balance may have a fraction; whole sums are exact up to `largestSum`, and nothing larger is let in.
using Money = double;
constexpr Money largestSum = 9e15;

/// Drops the fraction.
Money whole(Money sum);
/// The nearest whole number, halves going up.
Money rounded(Money sum);
/// The whole part, held within the range of an int.
int toInt(double number);
/// Plain decimal text, without the dust that binary fractions gather.
QString toText(Money sum);

// Servers send numbers and flags in several forms; these read them all.
namespace json {

/// A number, or a text that spells one.
std::optional<double> number(const QJsonValue& value);
/// A text as it is, a number in plain decimal form, a flag as a word; anything else is empty.
QString text(const QJsonValue& value);
/// False for false, 0, the empty text, null and absence.
bool flag(const QJsonValue& value);

} // namespace json
} // namespace slot
