#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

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

} // namespace slot
