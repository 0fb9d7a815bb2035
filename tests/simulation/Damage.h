#pragma once

#include "core/Random.h"

#include <QJsonObject>

namespace slot::test {

/// The same, with one value somewhere in it missing, of the wrong type, or absurd.
QJsonObject damaged(const QJsonObject& message, Random& random);

/// Some of its start.
QByteArray cutOff(const QByteArray& text, Random& random);

} // namespace slot::test
