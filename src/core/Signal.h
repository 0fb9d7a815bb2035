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
        auto entry = std::make_shared<Entry>(std::move(listener));
        entries_.push_back(entry);
        return Handle([entry] { entry->dropped = true; });
    }

    void emit(Args... args) const
    {
        for (const auto& held : std::vector(entries_))
            if (const auto entry = held.lock(); entry && !entry->dropped)
                entry->listener(args...);
    }

private:
    struct Entry {
        explicit Entry(Listener call) : listener(std::move(call)) {}

        Listener listener;
        bool dropped = false; // a listener outlives its handle while it runs, and may emit again
    };

    std::vector<std::weak_ptr<Entry>> entries_;
};

} // namespace slot
