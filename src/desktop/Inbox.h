#pragma once

#include <QObject>

#include <functional>

namespace slot {

/// Makes calls from the event loop, in order, for as long as it lives. Nothing of Qt's own is then on the stack,
/// so a call may destroy the inbox and whatever raised the event.
class Inbox final : public QObject {
public:
    template <typename... Parameters>
    void post(const std::function<void(Parameters...)>& listener, const auto&... arguments)
    {
        if (listener)
            QMetaObject::invokeMethod(this, std::bind_front(listener, arguments...), Qt::QueuedConnection);
    }
};

} // namespace slot
