#pragma once

#include "core/Handle.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace slot {

/// A thread of its own for work that no frame waits for, such as letting go of pixels and having the heaps hand memory
/// back, begun once and woken for each piece of it.
///
/// A thread begun anew starts on the core of the thread that begins it, and as urgent as that one, it keeps it off its
/// core whenever it waits, as a frame does for the display, until the scheduler moves one of them. One that is woken is
/// put on a free core where there is one.
class Aside : Pinned {
public:
    Aside();
    /// Does what was given before, then ends.
    ~Aside();

    /// Does `work` once what was given before is done.
    template <typename Work>
    std::future<void> then(Work work)
    {
        std::packaged_task<void()> task(std::move(work));
        std::future<void> done = task.get_future();
        {
            const std::scoped_lock lock(lock_);
            waiting_.push_back(std::move(task));
        }
        given_.notify_one();
        return done;
    }

private:
    void run();

    std::mutex lock_;
    std::condition_variable given_;
    std::deque<std::packaged_task<void()>> waiting_;
    bool ending_ = false;
    std::thread thread_; ///< last, so that all it uses is there before it begins
};

} // namespace slot
