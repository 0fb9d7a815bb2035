/*
 * Makes the client itself the test fixture, so that tests call tap or find directly, and prints Qt
 * values readably when a comparison fails.
 */
#pragma once

#include "support/Client.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gmock/gmock.h>

// GoogleTest finds these by the type's namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// Goes through std::string so that GoogleTest quotes the bytes and escapes the unprintable ones.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}
inline void PrintTo(const QJsonObject& object, std::ostream* out)
{
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE

namespace slot::test {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class ClientTest : public testing::Test, public Client {
protected:
    using Client::Client;
};

} // namespace slot::test
