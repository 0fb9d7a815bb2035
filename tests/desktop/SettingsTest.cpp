/*
 * Checks how command-line flags turn into one of two outcomes, a Settings or a Farewell. Most
 * tests pick the outcome they expect with std::get, which throws on the other one and so fails the
 * test. The rest call readSettings, which ends the process, and so run it in a child.
 */
#include "desktop/Settings.h"
#include "core/BuildSettings.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"

#include <QTemporaryFile>

namespace slot {
namespace {

// Splits at spaces alone, so no value may hold one, while "two\nlines" stays a single argument.
// Empty flags leave just the program's name.
auto parse(const QString& flags)
{
    return parseSettings(QStringList("slot-lobby") + flags.split(' ', Qt::SkipEmptyParts));
}

TEST(Settings, FlagsOverrideTheDefaults)
{
    const auto defaults = std::get<Settings>(parse(""));
    EXPECT_EQ(defaults.servers.gameHost, build::gameHost);
    EXPECT_FALSE(defaults.servers.pushTls);
    EXPECT_TRUE(defaults.dataDir.endsWith("/slot-lobby"));

    const QSslCertificate certificate = Identity::of().certificate;
    QTemporaryFile pem;
    // The parser opens the file by name, so the buffered text has to be flushed to it first.
    ASSERT_TRUE(pem.open() && pem.write(certificate.toPem()) > 0 && pem.flush());
    const auto given = std::get<Settings>(
        parse("--game-host game.test:8443 --push-host [::1]:81 --push-tls --data-dir here --trust " + pem.fileName()));
    EXPECT_EQ(given.servers.gameHost, "game.test:8443");
    EXPECT_EQ(given.servers.pushHost, "[::1]:81");
    EXPECT_TRUE(given.servers.pushTls);
    EXPECT_EQ(given.dataDir, QDir::current().filePath("here"));
    EXPECT_EQ(given.trusted, QList{certificate});
}

TEST(Settings, AMistakeGetsOneLineThatNamesIt)
{
    // Each pair is the flags and a text the message must hold. A value that is empty or breaks the
    // line cannot be quoted usefully, so there the flag is expected. Ports 0 and 65536 lie just
    // outside the valid range.
    const std::pair<QString, QString> cases[] = {
        {"--colour", "colour"},
        {"stray", "stray"},
        {"--game-host", "--game-host"},
        {"--game-host=", "--game-host"},
        {"--game-host https://host", "https://host"},
        {"--game-host host/path", "host/path"},
        {"--game-host me@host", "me@host"},
        {"--push-host host:", "--push-host"},
        {"--push-host host:0", "host:0"},
        {"--push-host host:65536", "host:65536"},
        {"--push-host two\nlines", "--push-host"},
        {"--trust /nonexistent.pem", "/nonexistent.pem"},
        {"--trust /dev/null", "/dev/null"},
        {"--data-dir=", "--data-dir"},
    };
    for (const auto& [flags, named] : cases) {
        SCOPED_TRACE(flags.toStdString());
        const auto farewell = std::get<Farewell>(parse(flags));
        EXPECT_NE(farewell.exitCode, 0);
        EXPECT_TRUE(farewell.text.contains(named) && !farewell.text.contains('\n')) << farewell.text.toStdString();
    }
}

TEST(SettingsDeathTest, AFarewellEndsTheProgram)
{
    EXPECT_EXIT(readSettings({"slot-lobby", "--colour"}), testing::ExitedWithCode(2), "slot-lobby: .*colour");
    // The pattern is matched against standard error, and an empty one accepts any output.
    EXPECT_EXIT(readSettings({"slot-lobby", "--version"}), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::get<Farewell>(parse("--help")).text.contains("--trust <CERT.pem>"));
}

} // namespace
} // namespace slot
