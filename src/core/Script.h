#pragma once

#include "core/Clock.h"
#include "core/Signal.h"

#include <coroutine>
#include <memory>
#include <variant>

// A script is a coroutine that a Scope runs. When the scope ends, the script is dropped where it waits.
//
// g++ 12 destroys a braced temporary twice inside a co_await expression, and a lambda counts as one. So awaitable
// functions take no aggregates by value, and a lambda written in such an expression captures only pointers,
// references and numbers. And it can crash on an enumeration declared in a coroutine's body, depending on nothing
// more than the length of the source's path, so a script names its constants outside such a type.

namespace slot {

/// What one running script shares with the scripts that it awaits.
struct Strand : std::enable_shared_from_this<Strand>, Pinned {
    explicit Strand(Clock& time) : clock(time) {}

    /// Keeps the frames alive until they next suspend, even if their scope ends meanwhile.
    void resume(std::coroutine_handle<> frame)
    {
        if (ended)
            return;
        const auto self = shared_from_this();
        frame.resume();
    }

    Clock& clock;
    Handle outermostFrame;
    bool ended = false;
};

namespace detail {

struct PromiseBase {
    struct Return : std::suspend_always {
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept
        {
            const PromiseBase& promise = frame.promise();
            if (promise.caller && !promise.strand->ended)
                return promise.caller;
            promise.strand->ended = true;
            return std::noop_coroutine();
        }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    Return final_suspend() noexcept { return {}; }
    void unhandled_exception() { throw; }

    Strand* strand = nullptr;
    std::coroutine_handle<> caller;
};

template <typename T>
struct Result {
    void return_value(T value) { result = std::move(value); }
    T take() { return std::move(*result); }

    std::optional<T> result;
};

template <>
struct Result<void> {
    void return_void() {}
    void take() {}
};

} // namespace detail

/// A script that gives a T. It starts when it is awaited, or handed to a Scope.
template <typename T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase, detail::Result<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    bool await_ready() const { return false; }
    T await_resume() { return frame_.promise().take(); }

    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller)
    {
        Strand* strand = caller.promise().strand;
        if (strand->ended)
            return std::noop_coroutine();
        frame_.promise().strand = strand;
        frame_.promise().caller = caller;
        return frame_;
    }

    void startOn(Strand& strand) &&
    {
        frame_.promise().strand = &strand;
        strand.outermostFrame = std::move(owner_);
        strand.resume(frame_);
    }

private:
    explicit Task(std::coroutine_handle<promise_type> frame) : frame_(frame), owner_([frame] { frame.destroy(); }) {}

    std::coroutine_handle<promise_type> frame_;
    Handle owner_;
};

using Script = Task<void>;

/// Awaits anything that is started with a callback and gives back a Handle. The callback comes later, never at once.
template <typename T = std::monostate>
class [[nodiscard]] Event {
public:
    using Resume = std::function<void(T)>;
    using Start = std::function<Handle(Clock&, Resume)>;

    explicit Event(Start start) : start_(std::move(start)) {}

    bool await_ready() const { return false; }
    T await_resume() { return std::move(*value_); }

    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> frame)
    {
        Strand* strand = frame.promise().strand;
        if (strand->ended)
            return;
        pending_ = start_(strand->clock, [this, strand, frame](T value) {
            pending_.reset();
            value_ = std::move(value);
            strand->resume(frame);
        });
    }

private:
    Start start_;
    Handle pending_;
    std::optional<T> value_;
};

inline Event<> wait(Duration delay)
{
    return Event<>([delay](Clock& clock, Event<>::Resume resume) {
        return clock.after(delay, [resume = std::move(resume)] { resume({}); });
    });
}

/// Waits for the next frame, but no longer than `limit`, and gives the time that has passed.
inline Event<Duration> nextFrame(Duration limit = Clock::framePeriod)
{
    return Event<Duration>([limit](Clock& clock, Event<Duration>::Resume resume) {
        const Duration delay = std::min(limit, clock.untilNextFrame());
        return clock.after(delay, [resume = std::move(resume), delay] { resume(delay); });
    });
}

/// Waits for the signal, and gives what it carries.
template <typename T>
Event<T> next(Signal<T>& signal)
{
    return Event<T>([&signal](Clock&, typename Event<T>::Resume resume) { return signal.listen(std::move(resume)); });
}

inline Event<> next(Signal<>& signal)
{
    return Event<>([&signal](Clock&, Event<>::Resume resume) {
        return signal.listen([resume = std::move(resume)] { resume({}); });
    });
}

/// Goes no further: the script stays here until its scope ends.
inline std::suspend_always forever()
{
    return {};
}

} // namespace slot
