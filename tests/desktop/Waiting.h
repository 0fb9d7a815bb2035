#pragma once

#include <QTest>
#include <gmock/gmock.h>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace slot {

/// Runs the event loop until the condition holds; false if it never does.
[[nodiscard]] bool eventually(const auto& condition)
{
    constexpr int patienceMs = 60'000;
    return QTest::qWaitFor([&] { return bool(condition()); }, patienceMs);
}

/// Delivers what is already on its way: posted events, deferred deletions and repaints.
inline void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace slot
