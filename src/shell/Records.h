#pragma once

#include "core/Numbers.h"

#include <QJsonObject>

#include <vector>

namespace slot {

/// What one request says.
class RequestRecord {
public:
    explicit RequestRecord(const QString& method) { fields_["method"] = method; }

    [[nodiscard]] RequestRecord with(const QString& key, const QJsonValue& value) const;
    QString method() const { return fields_["method"].toString(); }
    const QJsonObject& fields() const { return fields_; }

private:
    QJsonObject fields_;
};

/// What a server said. Every field can be read, whatever it holds: one of the wrong kind is as good as absent.
class ReplyRecord {
public:
    explicit ReplyRecord(QJsonObject fields = {}) : fields_(std::move(fields)) {}

    bool ok() const { return text("status") == "ok"; }
    QString message() const { return text("message"); }

    QJsonValue raw(const QString& key) const { return fields_[key]; }
    QString text(const QString& key) const { return json::text(raw(key)); }
    bool flag(const QString& key) const { return json::flag(raw(key)); }
    std::optional<double> number(const QString& key) const { return json::number(raw(key)); }
    /// A whole sum that is never below 0.
    Money amount(const QString& key) const;
    ReplyRecord record(const QString& key) const { return ReplyRecord(raw(key).toObject()); }

    QStringList texts(const QString& key) const;
    std::vector<std::optional<double>> numbers(const QString& key) const;
    std::vector<ReplyRecord> records(const QString& key) const;

private:
    QJsonObject fields_;
};

} // namespace slot
