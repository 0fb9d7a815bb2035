/*
 * Turns the command line into settings, or into a farewell with a text and an exit code.
 * parseSettings() returns either one without printing, and stops at the first thing wrong;
 * readSettings() prints a farewell and ends the process with its code.
 */
#include "desktop/Settings.h"

#include "core/BuildSettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

namespace slot {
namespace {

Farewell complaint(const QString& reason)
{
    constexpr int badUsage = 2;
    // The reason may hold line breaks; simplified() folds them, so that a complaint stays on one
    // line.
    return {"slot-lobby: " + reason.simplified(), badUsage};
}

bool isHost(const QString& text)
{
    QUrl url;
    url.setAuthority(text, QUrl::StrictMode);
    // A missing port reads as -1 and passes: 'host' and 'host:8080' are taken, 'host:0' and
    // 'user@host' are not. 'host:' needs a test of its own, as its empty port reads as missing.
    return url.isValid() && !url.host().isEmpty() && url.port() != 0 && !text.contains('@') && !text.endsWith(':');
}

QList<QSslCertificate> certificatesIn(const QString& path)
{
    QFile file(path);
    // Empty for a file that cannot be opened as for one without a PEM certificate; the caller
    // complains of both alike.
    return file.open(QIODevice::ReadOnly) ? QSslCertificate::fromDevice(&file) : QList<QSslCertificate>();
}

} // namespace

std::variant<Settings, Farewell> parseSettings(const QStringList& arguments)
{
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version("version", "Show the version.");
    const QCommandLineOption gameHost("game-host", "The game server.", "HOST[:PORT]", build::gameHost);
    const QCommandLineOption pushHost("push-host", "The push server.", "HOST[:PORT]", build::pushHost);
    const QCommandLineOption pushTls("push-tls", "Speak TLS to the push server.");
    const QCommandLineOption trust("trust", "Also trust a server that shows this certificate.", "CERT.pem");
    const QCommandLineOption dataDir("data-dir", "Where the account is kept.", "DIR",
                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    QCommandLineParser parser;
    parser.setApplicationDescription("A lobby of slot games.");
    parser.addOptions({help, version, gameHost, pushHost, pushTls, trust, dataDir});
    // parse() and not process(), which would print its errors and exit by itself.
    if (!parser.parse(arguments))
        return complaint(parser.errorText());
    if (parser.isSet(help))
        return Farewell{parser.helpText().trimmed()};
    if (parser.isSet(version))
        return Farewell{QString("slot-lobby ") + build::version};
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return complaint(QString("Unexpected argument '%1'.").arg(extra.first()));
    // value() falls back on the build's defaults, so those are checked as well.
    for (const QCommandLineOption& host : {gameHost, pushHost})
        if (!isHost(parser.value(host)))
            return complaint(QString("--%1 needs HOST[:PORT], not '%2'.").arg(host.names()[0], parser.value(host)));
    if (parser.value(dataDir).isEmpty())
        return complaint("--data-dir needs a directory.");

    Settings settings{.servers = {parser.value(gameHost), parser.value(pushHost), parser.isSet(pushTls)},
                      .dataDir = QDir(parser.value(dataDir)).absolutePath()};
    // The flag may be repeated, and one file may hold several certificates; a single file without
    // any refuses the whole command line.
    for (const QString& path : parser.values(trust)) {
        const QList<QSslCertificate> certificates = certificatesIn(path);
        if (certificates.isEmpty())
            return complaint(QString("Cannot read a certificate from '%1'.").arg(path));
        settings.trusted += certificates;
    }
    return settings;
}

Settings readSettings(const QStringList& arguments)
{
    const auto outcome = parseSettings(arguments);
    if (const auto* farewell = std::get_if<Farewell>(&outcome)) {
        // Qt::endl also flushes, which matters because _Exit() need not write out what is still
        // buffered.
        QTextStream(farewell->exitCode == 0 ? stdout : stderr) << farewell->text << Qt::endl;
        std::_Exit(farewell->exitCode); // exit() would run Qt's static destructors under the living application
    }
    return std::get<Settings>(outcome);
}

} // namespace slot
