#include "shell/Records.h"

#include <QJsonArray>

#include <algorithm>

namespace slot {
namespace {

template <typename List>
List converted(const QJsonValue& list, auto convert)
{
    List items;
    for (const QJsonValue item : list.toArray())
        items.push_back(convert(item));
    return items;
}

} // namespace

RequestRecord RequestRecord::with(const QString& key, const QJsonValue& value) const
{
    RequestRecord more = *this;
    more.fields_.insert(key, value);
    return more;
}

Money ReplyRecord::amount(const QString& key) const
{
    return std::max<Money>(0, whole(number(key).value_or(0)));
}

QStringList ReplyRecord::texts(const QString& key) const
{
    return converted<QStringList>(raw(key), json::text);
}

std::vector<std::optional<double>> ReplyRecord::numbers(const QString& key) const
{
    return converted<std::vector<std::optional<double>>>(raw(key), json::number);
}

std::vector<ReplyRecord> ReplyRecord::records(const QString& key) const
{
    return converted<std::vector<ReplyRecord>>(raw(key),
                                               [](const QJsonValue& item) { return ReplyRecord(item.toObject()); });
}

} // namespace slot
