/*
 * Builds the two shapes of answer, told apart by their status.
 */
#pragma once

#include <QJsonObject>

namespace slot::standin {

inline QJsonObject ok(QJsonObject fields = {})
{
    // Replaces any status already among the fields.
    fields["status"] = "ok";
    return fields;
}

inline QJsonObject refusal(const QString& message)
{
    return {{"status", "error"}, {"subject", "Ошибка!"}, {"message", message}};
}

} // namespace slot::standin
