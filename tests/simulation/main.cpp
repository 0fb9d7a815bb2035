/*
 * Plays visits with one seed after another until the named game has been spun often enough, then
 * prints the tally they share. An exception from a visit ends the program at once with the seed
 * that replays it. A run without exceptions still fails if a screen that missedScreens asks for
 * never came up.
 */
#include "simulation/Simulation.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <iostream>

using namespace slot::test;

namespace {

/// What a run must have shown to count.
QStringList missedScreens(const QString& game, const Simulation::Tally& tally)
{
    QStringList missed;
    // The leading space matches the keys that the simulation writes, game name first, such as
    // "Brasmolt devil's card".
    for (const char* screen : {" risk", " bonus", game == "Brasmolt" ? " devil's card" : " super bonus"})
        if (!tally.screens.contains(game + screen))
            missed.append(game + screen);
    return missed;
}

void print(const Simulation::Tally& tally)
{
    for (const auto& [game, spins] : tally.spins)
        std::cout << game.toStdString() << " spins: " << spins << '\n';
    for (const auto& [screen, times] : tally.screens)
        std::cout << screen.toStdString() << ": " << times << '\n';
    std::cout << "requests: " << tally.requests << ", lost: " << tally.lost << ", spoilt: " << tally.spoilt
              << "\ncredit checked: " << tally.creditChecks << ", walks home: " << tally.walksHome << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is made, so this has to come before it;
    // no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    const QGuiApplication application(argc, argv);

    QCommandLineParser flags;
    flags.setApplicationDescription("Plays the client at random over a bad network, and checks what it promises.");
    flags.addHelpOption();
    flags.addPositionalArgument("GAME", "Tolvarek, Mirvendel, Brasmolt or Quenvisk.");
    flags.addOptions({
        {"seed", "Of the first visit; each further one takes the next.", "N", "1"},
        {"spins", "Goes on until the game has been spun that often.", "N", "300"},
        {"lost", "The share of replies that is lost.", "PERCENT", "20"},
        {"lucky", "Bonuses and jackpots come often."},
        {"damaged", "Spoils replies and push messages, and checks only that the client survives."},
    });
    flags.process(application);
    const QString game = flags.positionalArguments().value(0);
    // A game needs both its own clip and its picture for the lobby. showHelp ends the program, so
    // nothing below runs with an unknown name.
    if (!assets().has(game + "Img") || !assets().has(game))
        flags.showHelp(EXIT_FAILURE);

    Simulation::Options options{.seed = flags.value("seed").toUInt(),
                                .lostPercent = flags.value("lost").toInt(),
                                .lucky = flags.isSet("lucky"),
                                .damaged = flags.isSet("damaged")};
    Simulation::Tally tally;
    // The index creates the entry at 0, so the first visit runs unless 0 spins are asked for. The
    // count is compared between visits only: with 300 asked and 299 reached, one more whole visit
    // follows. The seed moves on only after a visit succeeds, so the handler names the one that
    // failed.
    for (; tally.spins[game] < flags.value("spins").toLongLong(); ++options.seed) {
        // Said beforehand, since a crash leaves no time to say it.
        std::cerr << "\rseed " << options.seed << ' ';
        try {
            // The temporary is destroyed at the end of this statement, even on a throw, and its
            // destructor adds the credit checks to the tally.
            Simulation(options, tally).run(game);
        } catch (const std::exception& error) {
            std::cerr << "\nFAILED: " << error.what() << "\nReplay it with --seed " << options.seed << " --spins 1\n";
            return EXIT_FAILURE;
        }
    }
    std::cerr << '\n';
    print(tally);

    const QStringList missed = missedScreens(game, tally);
    if (!missed.isEmpty())
        std::cerr << "FAILED: never reached " << missed.join(", ").toStdString() << '\n';
    return missed.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
