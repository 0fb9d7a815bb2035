#pragma once

#include <functional>
#include <utility>

namespace slot {

using Callback = std::function<void()>;

/// Owns something that is under way: a timer, a listener, a request, a dialog.
/// Dropping the handle ends it, and its callback never runs afterwards. That is safe from inside the callback too.
class [[nodiscard]] Handle {
public:
    Handle() = default;
    explicit Handle(Callback end) : end_(std::move(end)) {}
    Handle(Handle&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    ~Handle() { reset(); }

    Handle& operator=(Handle&& other) noexcept
    {
        const Handle replaced(std::exchange(end_, std::exchange(other.end_, nullptr)));
        return *this;
    }

    void reset()
    {
        if (const Callback end = std::exchange(end_, nullptr))
            end();
    }

    explicit operator bool() const { return end_ != nullptr; }

private:
    Callback end_;
};

/// A base for things that others point at, and that therefore stay where they are.
class Pinned {
public:
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

protected:
    Pinned() = default;
    ~Pinned() = default;
};

} // namespace slot
