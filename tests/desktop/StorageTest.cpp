/*
 * Tests file storage on real directories, with their permission bits, and the keyring through the
 * session bus. The keyring answers by callback, so the helpers read and write hold the request's
 * handle and spin the loop until the answer comes. Tests that need a working keyring are skipped
 * unless the environment promises a private one.
 */
#include "desktop/DesktopStorage.h"
#include "desktop/Keyring.h"
#include "desktop/Waiting.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <thread>

namespace slot {
namespace {

int modeOf(const QString& path)
{
    return int(std::filesystem::status(path.toStdString()).permissions());
}

// Also checks that the answer does not come from inside the call. If none ever comes, value()
// throws and the test fails there.
Secrets::Reading read(Secrets& secrets)
{
    std::optional<Secrets::Reading> reading;
    const Handle asking = secrets.read([&](const Secrets::Reading& answer) { reading = answer; });
    EXPECT_FALSE(reading);
    EXPECT_TRUE(eventually([&] { return reading; }));
    return reading.value();
}

bool write(Secrets& secrets, const QString& secret)
{
    std::optional<bool> stored;
    const Handle asking = secrets.write(secret, [&](bool answer) { stored = answer; });
    EXPECT_TRUE(eventually([&] { return stored.has_value(); }));
    return stored.value();
}

TEST(Storage, KeepsBytesForTheOwnerAlone)
{
    const QTemporaryDir home;
    DesktopStorage storage(home.filePath("new/data"));
    EXPECT_FALSE(storage.appExistsFile("account"));
    EXPECT_EQ(storage.appReadFile("account"), std::nullopt);

    ASSERT_TRUE(storage.appWriteFile("первый", "account"));
    const QString path = home.filePath("new/data/account");
    EXPECT_EQ(modeOf(home.filePath("new/data")), 0700);
    EXPECT_EQ(modeOf(path), 0600);

    // Opens the file to others, mode 0604; the next write has to bring it back to 0600.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // A byte-order mark, and a byte that is no UTF-8.
    const QByteArray second = "\xEF\xBB\xBFJos\xE9";
    ASSERT_TRUE(storage.appWriteFile(second, "account"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_TRUE(storage.appExistsFile("account"));
    EXPECT_EQ(storage.appReadFile("account"), second);
}

TEST(Storage, AFailedWriteIsReportedAndLeavesTheOldText)
{
    const QTemporaryDir home;
    DesktopStorage storage(home.path());
    ASSERT_TRUE(storage.appWriteFile("old", "account"));
    // The parent of this directory is the plain file just written, so the directory cannot be
    // made.
    EXPECT_FALSE(DesktopStorage(home.filePath("account/below")).appWriteFile("new", "account"));

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // A limit of 4 bytes makes the write fail part way, much as a full disk would. The hard limit
    // is kept, or the soft one could not be raised again.
    const rlimit fullDisk{4, usual.rlim_max};
    // Passing the limit raises this signal, which by default ends the process; ignored, it leaves
    // the write to fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    const bool written = storage.appWriteFile("more than there is room for", "account");
    // Put back before anything is checked, since the limit covers whatever file this process
    // writes.
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(written);
    EXPECT_EQ(storage.appReadFile("account"), "old");
    // Nothing half written may stay beside the old file.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList("account"));
}

TEST(Keyring, KeepsOneSecretForEachDirectory)
{
    if (!qEnvironmentVariableIsSet("SLOT_PRIVATE_KEYRING"))
        GTEST_SKIP() << "needs the private keyring of scripts/test";

    const QTemporaryDir home;
    Keyring first(home.filePath("first"));
    Keyring second(home.filePath("second"));
    ASSERT_TRUE(write(first, "old"));
    ASSERT_TRUE(write(first, "пароль"));

    // Dropping the handle must silence the callback; the reads that follow run the loop in which
    // it would be heard.
    first.read([](const Secrets::Reading&) { ADD_FAILURE() << "its handle was dropped"; }).reset();
    const Secrets::Reading missing = read(second);
    // A secret that was never stored is an answer without a value, which is different from a
    // failure.
    EXPECT_FALSE(missing.failed);
    EXPECT_EQ(missing.secret, std::nullopt);

    // The directory is made only after its secret was stored, then reached through a link, a dot
    // and a trailing slash. Each spelling has to lead to the same secret.
    QDir(home.path()).mkdir("first");
    QFile::link("first", home.filePath("link"));
    Keyring respelt(home.filePath("./link/"));
    EXPECT_EQ(read(respelt).secret, "пароль");
}

TEST(Keyring, AnswersWhileThisThreadIsBusy)
{
    if (!qEnvironmentVariableIsSet("SLOT_PRIVATE_KEYRING"))
        GTEST_SKIP() << "needs the private keyring of scripts/test";

    const QTemporaryDir home;
    Keyring keyring(home.filePath("busy"));
    ASSERT_TRUE(write(keyring, "secret"));
    std::optional<Secrets::Reading> reading;
    const Handle asking = keyring.read([&](const Secrets::Reading& answer) { reading = answer; });
    // As a long frame would: the whole exchange with the keyring takes a few round trips, none of which may wait.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // One pass has to deliver the finished answer. This thread ran no loop while it slept, so the
    // exchange cannot have depended on it.
    QCoreApplication::processEvents();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->secret, "secret");
}

// It may go at any moment, with the window, and an answer that comes later must find nothing of it.
TEST(Keyring, AnAnswerAfterItsKeyringHasGoneIsHeardByNobody)
{
    if (!qEnvironmentVariableIsSet("SLOT_PRIVATE_KEYRING"))
        GTEST_SKIP() << "needs the private keyring of scripts/test";

    const QTemporaryDir home;
    auto going = std::make_unique<Keyring>(home.filePath("going"));
    const Handle asking = going->write("secret", [](bool) { ADD_FAILURE() << "heard after its keyring had gone"; });
    going.reset();
    // Jobs run in turn, so once this one answers, the other's answer has come and gone.
    Keyring staying(home.filePath("going"));
    // The write itself must still have been carried out, although its keyring was destroyed right
    // after asking.
    EXPECT_EQ(read(staying).secret, "secret");
}

TEST(KeyringDeathTest, ReportsThatThereIsNone)
{
    // In a process of its own, since one that has found its bus keeps it.
    const auto tryWithoutBus = [] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        Keyring keyring("/nonexistent");
        // The child's verdict travels as its exit code: 0 if the read reports failure and the
        // write returns false. _Exit leaves at once, without destructors or the rest of the test
        // run.
        std::_Exit(read(keyring).failed && !write(keyring, "secret") ? 0 : 1);
    };
    EXPECT_EXIT(tryWithoutBus(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace slot
