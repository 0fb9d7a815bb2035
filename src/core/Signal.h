#pragma once

#include "core/Handle.h"

#include <memory>
#include <vector>

namespace slot {

/// Calls its listeners in the order they came. A listener may drop any handle, or destroy the signal itself.
template <typename... Args>
class Signal : Pinned {
public:
    using Listener = std::function<void(Args...)>;

    Handle listen(Listener listener)
    {
        std::erase_if(entries_, [](const auto& entry) { return entry.expired(); });
        auto entry = std::make_shared<Listener>(std::move(listener));
        entries_.push_back(entry);
        return Handle([entry] {});
    }

    void emit(Args... args) const
    {
        for (const auto& entry : std::vector(entries_))
            if (const auto listener = entry.lock())
                (*listener)(args...);
    }

private:
    std::vector<std::weak_ptr<Listener>> entries_;
};

} // namespace slot
