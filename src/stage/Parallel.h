#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <functional>

namespace slot {

/// Does every job on a thread of Qt's global pool, and waits for them all. Only pixels are ever made this way.
///
/// It pays even for one job: a painter on any other thread hands each larger fill to that pool, and waits for it.
/// `meanwhile` runs on this thread once they are all queued, so that what it queues comes after them.
inline void inParallel(std::size_t jobs, const std::function<void(std::size_t)>& work,
                       const std::function<void()>& meanwhile = {})
{
    QSemaphore done;
    for (std::size_t job = 0; job < jobs; ++job)
        QThreadPool::globalInstance()->start([&, job] {
            work(job);
            done.release();
        });
    if (meanwhile)
        meanwhile();
    done.acquire(int(jobs));
}

} // namespace slot
