/*
 * Runs a local game server behind two ports until the event loop ends. main() declares and parses
 * the options; run() builds from them one Server that both fronts share, then hands control to Qt.
 * A bad number or an unwritable certificate is thrown as a runtime_error, which main() prints
 * before returning failure.
 */
#include "standin/front/GameFront.h"
#include "standin/front/PushFront.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <iostream>
#include <limits>
#include <stdexcept>

namespace {

using namespace slot::standin;

template <class Number>
Number numberOf(const QCommandLineParser& parser, const QString& option)
{
    // Parsed at 64 bits and compared before narrowing, so port 65536 is refused rather than
    // wrapped to 0.
    bool readable = false;
    const qulonglong number = parser.value(option).toULongLong(&readable);
    constexpr auto largest = std::numeric_limits<Number>::max();
    if (!readable || number > largest)
        throw std::runtime_error("--" + option.toStdString() + " takes a number from 0 to " + std::to_string(largest));
    return Number(number);
}

void save(const QSslCertificate& certificate, const QString& path)
{
    // QSaveFile replaces the target only on commit(), so a failed write leaves an earlier
    // certificate whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(certificate.toPem()) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void print(const QString& line)
{
    // endl flushes, so a program reading through a pipe gets each line at once.
    std::cout << line.toStdString() << std::endl;
}

int run(const QCommandLineParser& parser)
{
    // Declared before the fronts that are given it, and so destroyed after them.
    Server server({.seed = numberOf<std::uint32_t>(parser, "seed"), .lucky = parser.isSet("lucky")});
    const Identity identity = makeIdentity();
    GameFront game(server, identity, numberOf<quint16>(parser, "game-port"), print);
    PushFront push(server, numberOf<quint16>(parser, "push-port"), print);
    if (parser.isSet("cert"))
        save(identity.certificate, parser.value("cert"));

    // Printed after the certificate is written, so whoever waits for this line can already read
    // that file.
    print(QString("ready game=localhost:%1 push=localhost:%2").arg(game.port()).arg(push.port()));
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("A local server for Slot Lobby: play money only, in memory, on 127.0.0.1.");
    parser.addHelpOption();
    parser.addOptions({
        {"game-port", "The HTTPS port; 0, the default, is any free one.", "N", "0"},
        {"push-port", "The push channel's port; 0, the default, is any free one.", "N", "0"},
        {"cert", "Where to write the public certificate, for the client to trust.", "FILE"},
        {"seed", "Replays the same luck; by default every start is different.", "N",
         QString::number(slot::SecureRandom()())},
        {"lucky", "Makes wins, bonuses and jackpots frequent."},
    });
    // Ends the process itself on --help or an unknown option.
    parser.process(application);

    try {
        return run(parser);
    } catch (const std::runtime_error& error) {
        std::cerr << "slot-standin: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
