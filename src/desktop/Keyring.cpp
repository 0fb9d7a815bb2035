#include "desktop/Keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <qt6keychain/keychain.h>

#include <filesystem>

namespace slot {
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
/// program, since the keychain library queues every job in the thread of the first; it ends with the program.
QObject& keyringThread()
{
    static QObject* const inThread = [] {
        auto* thread = new QThread; // NOLINT: lives as long as the program
        thread->setObjectName("keyring");
        thread->start();
        auto* object = new QObject; // NOLINT: the same
        object->moveToThread(thread);
        return object;
    }();
    return *inThread;
}

/// Starts the job on the keyring's thread, and calls `finished` back on this one with what it tells, unless the
/// handle has been dropped by then. A job cannot be cancelled: it runs to its end, heard or not.
template <typename Answer>
Handle run(std::function<QKeychain::Job*()> make, std::function<Answer(const QKeychain::Job&)> tell,
           std::function<void(Answer)> finished)
{
    auto heard = std::make_shared<bool>(true); // touched only on this thread
    QObject* const here = QCoreApplication::instance();
    QMetaObject::invokeMethod(&keyringThread(), [here, make = std::move(make), tell = std::move(tell),
                                                 finished = std::move(finished), heard]() mutable {
        QKeychain::Job* job = make();
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [here, job, tell = std::move(tell), finished = std::move(finished), heard]() mutable {
                             QMetaObject::invokeMethod(
                                 here, [answer = tell(*job), finished = std::move(finished), heard]() mutable {
                                     if (*heard)
                                         finished(std::move(answer));
                                 });
                         });
        job->start();
    });
    return Handle([heard] { *heard = false; });
}

} // namespace

Keyring::Keyring(const QString& directory) : key_(canonical(directory)) {}

Handle Keyring::read(std::function<void(Reading)> done)
{
    return run<Reading>(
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
        [key = key_, secret] {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(secret);
            return job;
        },
        [](const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }, std::move(done));
}

} // namespace slot
