#include "desktop/Keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <qt6keychain/keychain.h>

#include <filesystem>
#include <mutex>

namespace slot {

/// The keyring's thread posts under the lock, so that the Keyring cannot go in the midst of it; once it has gone, the
/// inbox is null, and what had been posted to it went with it.
struct Keyring::Return {
    std::mutex mutex;
    QObject* inbox = nullptr;
};

namespace {

constexpr auto service = "slot-lobby";

/// The same however the directory is spelt, and whether or not it exists yet.
QString canonical(const QString& directory)
{
    const QDir absolute(QDir(directory).absolutePath());
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(absolute.filesystemPath(), error);
    return (error ? absolute : QDir(resolved)).absolutePath();
}

/// Where the keyring is spoken to, so that its answers do not wait while the main thread draws. One for the whole
/// program, since the keychain library queues every job in the thread of the first. It ends with the application
/// object, leaving unfinished a job still under way, so that nothing runs there while the program ends.
QObject& keyringThread()
{
    static QThread* const thread = new QThread; // NOLINT: lives as long as the program
    static QObject* const inThread = [] {
        thread->setObjectName("keyring");
        thread->start();
        qAddPostRoutine([] {
            thread->quit();
            thread->wait();
        });
        auto* object = new QObject; // NOLINT: the same
        object->moveToThread(thread);
        return object;
    }();
    return *inThread;
}

/// Starts the job on the keyring's thread, and calls `finished` back on this one with what it tells, unless the
/// handle or the Keyring has gone by then. A job cannot be cancelled: it runs to its end, heard or not.
template <typename Answer>
Handle run(std::shared_ptr<Keyring::Return> back, std::function<QKeychain::Job*()> make,
           std::function<Answer(const QKeychain::Job&)> tell, std::function<void(Answer)> finished)
{
    // The handle alone owns the callback, which therefore goes on this thread, and with the handle.
    const auto listener = std::make_shared<std::function<void(Answer)>>(std::move(finished));
    const std::weak_ptr<std::function<void(Answer)>> listening = listener;
    QMetaObject::invokeMethod(
        &keyringThread(), [back = std::move(back), make = std::move(make), tell = std::move(tell), listening] {
            QKeychain::Job* job = make();
            QObject::connect(job, &QKeychain::Job::finished, job, [back, job, tell, listening] {
                Answer answer = tell(*job);
                const std::scoped_lock lock(back->mutex);
                if (back->inbox)
                    QMetaObject::invokeMethod(back->inbox, [answer = std::move(answer), listening] {
                        if (const auto heard = listening.lock())
                            (*heard)(answer);
                    });
            });
            job->start();
        });
    return Handle([listener] {});
}

} // namespace

Keyring::Keyring(const QString& directory) : key_(canonical(directory)), return_(std::make_shared<Return>())
{
    return_->inbox = &inbox_;
}

Keyring::~Keyring()
{
    const std::scoped_lock lock(return_->mutex);
    return_->inbox = nullptr;
}

Handle Keyring::read(std::function<void(Reading)> done)
{
    return run<Reading>(
        return_,
        [key = key_] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        },
        [](const QKeychain::Job& job) {
            if (job.error() == QKeychain::NoError)
                return Reading{.secret = static_cast<const QKeychain::ReadPasswordJob&>(job).textData()};
            return Reading{.failed = job.error() != QKeychain::EntryNotFound};
        },
        std::move(done));
}

Handle Keyring::write(const QString& secret, std::function<void(bool stored)> done)
{
    return run<bool>(
        return_,
        [key = key_, secret] {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(secret);
            return job;
        },
        [](const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }, std::move(done));
}

} // namespace slot
