#include "desktop/Keyring.h"

#include <QDir>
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

/// A job cannot be cancelled: it runs to its end, heard or not, and then deletes itself.
Handle run(QKeychain::Job& job, const QString& key, Callback finished)
{
    const auto listening = QObject::connect(&job, &QKeychain::Job::finished, &job, std::move(finished));
    job.setKey(key);
    job.start();
    return Handle([listening] { QObject::disconnect(listening); });
}

} // namespace

Keyring::Keyring(const QString& directory) : key_(canonical(directory)) {}

Handle Keyring::read(std::function<void(Reading)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    return run(*job, key_, [job, done = std::move(done)] {
        if (job->error() == QKeychain::NoError)
            done({.secret = job->textData()});
        else
            done({.failed = job->error() != QKeychain::EntryNotFound});
    });
}

Handle Keyring::write(const QString& secret, std::function<void(bool stored)> done)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setTextData(secret);
    return run(*job, key_, [job, done = std::move(done)] { done(job->error() == QKeychain::NoError); });
}

} // namespace slot
