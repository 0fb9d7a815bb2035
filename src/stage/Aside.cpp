/*
 * Runs queued work in order on one thread, which sleeps on a condition while the queue is empty.
 */
#include "stage/Aside.h"

namespace slot {

Aside::Aside() : thread_([this] { run(); }) {}

Aside::~Aside()
{
    {
        const std::scoped_lock lock(lock_);
        ending_ = true;
    }
    given_.notify_one();
    thread_.join();
}

void Aside::run()
{
    std::unique_lock lock(lock_);
    for (;;) {
        given_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        // The queue is looked at, not the flag, so work given before the end is still done.
        if (waiting_.empty())
            return;
        std::packaged_task<void()> task = std::move(waiting_.front());
        waiting_.pop_front();
        // Unlocked during the work, so that more can be queued meanwhile.
        lock.unlock();
        task(); // an error goes to whoever holds its future
        lock.lock();
    }
}

} // namespace slot
