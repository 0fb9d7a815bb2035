#pragma once

#include "core/Handle.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace slot {

/// Does every job on a thread of Qt's global pool, and waits for them all. Only pixels are ever made this way.
///
/// It pays even for one job: a painter on any other thread hands each larger fill to that pool, and waits for it.
/// `meanwhile` runs on this thread once they are all queued, so that what it queues comes after them.
/// An error in `meanwhile`, or the first in a job, goes on from here once every job has ended: they use this frame.
inline void inParallel(std::size_t jobs, const std::function<void(std::size_t)>& work,
                       const std::function<void()>& meanwhile = {})
{
    QSemaphore done;
    std::mutex failing;
    std::exception_ptr failure;
    for (std::size_t job = 0; job < jobs; ++job)
        QThreadPool::globalInstance()->start([&, job] {
            try {
                work(job);
            } catch (...) {
                const std::scoped_lock lock(failing);
                if (!failure)
                    failure = std::current_exception();
            }
            done.release();
        });
    try {
        if (meanwhile)
            meanwhile();
    } catch (...) {
        done.acquire(int(jobs));
        throw;
    }
    done.acquire(int(jobs));
    if (failure)
        std::rethrow_exception(failure);
}

/// Does every job, on this thread and those of Qt's pool that are free to help, and waits for them all: for work that
/// uses no painter, which would hand its fills to the pool. A thread of the pool that begins only once every job is
/// taken is not waited for, so that work of the pool's that has nothing to do with this one keeps nobody waiting.
inline void sharedOut(std::size_t jobs, const std::function<void(std::size_t)>& work)
{
    struct Shared {
        const std::function<void(std::size_t)>* work = nullptr;
        std::size_t jobs = 0;
        std::atomic<std::size_t> next = 0;
        QSemaphore done;
        std::mutex failing;
        std::exception_ptr failure;

        void take()
        {
            for (std::size_t job = next++; job < jobs; job = next++) {
                try {
                    (*work)(job);
                } catch (...) {
                    const std::scoped_lock lock(failing);
                    if (!failure)
                        failure = std::current_exception();
                }
                done.release();
            }
        }
    };
    if (jobs == 0)
        return;
    const auto shared = std::make_shared<Shared>();
    shared->work = &work;
    shared->jobs = jobs;
    const auto helpers = std::min(jobs, std::size_t(QThreadPool::globalInstance()->maxThreadCount()) + 1) - 1;
    for (std::size_t helper = 0; helper < helpers; ++helper)
        QThreadPool::globalInstance()->start([shared] { shared->take(); });
    shared->take();
    shared->done.acquire(int(jobs));
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

/// Jobs on Qt's pool that use what their owner holds, such as the pictures that the library owns, and that nobody waits
/// for. Its end tells them that they are no longer wanted, so that one that has not begun ends at once, and waits for
/// those that have.
class Crew : Pinned {
public:
    Crew() = default;
    ~Crew()
    {
        std::unique_lock lock(state_->lock);
        state_->ending = true;
        state_->idle.wait(lock, [this] { return state_->working == 0; });
    }

    /// Runs `work` on a thread of the pool, with `priority`, unless the crew has ended by then. A job of several steps
    /// asks `ending` between them whether to go on. It hands on its own errors, to whoever waits for what it makes.
    void start(std::function<void(const std::atomic<bool>& ending)> work, int priority)
    {
        QThreadPool::globalInstance()->start(
            [state = state_, work = std::move(work)]() noexcept {
                {
                    const std::scoped_lock lock(state->lock);
                    if (state->ending)
                        return;
                    ++state->working;
                }
                work(state->ending);
                const std::scoped_lock lock(state->lock);
                --state->working;
                state->idle.notify_all();
            },
            priority);
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable idle;
        int working = 0;
        std::atomic<bool> ending = false;
    };
    /// Shared with the jobs, which may begin after the crew has gone.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace slot
