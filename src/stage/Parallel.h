#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <exception>
#include <functional>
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

} // namespace slot
