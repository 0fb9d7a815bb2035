#include "Bench.h"
#include "desktop/StageView.h"
#include "game/reel/GameReel.h"
#include "support/Client.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QWindow>

#include <cstdio>
#include <thread>

namespace slot::bench {
namespace {

constexpr QSize fullHd(1920, 1080);
/// A display shows a frame no sooner than this after the one before.
constexpr std::chrono::microseconds displayPeriod(16'667);
/// How long a server takes to answer, and one that tells whether the network is there: one next door, as the stand-in
/// on this machine, one on the player's own network, and one further away.
constexpr std::array roundTrips{0ms, 5ms, 50ms};
/// A player reads a question for at least this long before answering it.
constexpr Duration readingTime = 500ms;

/// Scripts the server, and gives the buttons that the player presses, each as soon as it works.
using Play = QStringList (*)(test::ScriptedServer&);

/// What a player meets in one game, in the order met.
struct Game {
    const char* name;
    int bonusSymbol;
    const char* bonusName;
    Play bonus;
    /// A bonus won whole, which leads on to the super bonus, and the super bonus.
    Play bonusWon;
    Play superBonus;
    const char* riskButton;
    /// The pick in the risk game, and the server's answer to it.
    const char* pick;
    QJsonObject picked;
};

const QJsonObject cardsWon{{"cards", QJsonArray{20, 0, 51, 7, 33}}, {"win", 90}, {"newCard", 9}};

/// Each lift of a bonus of so many wins 10, which completes it.
QStringList winEachStep(test::ScriptedServer& server, int steps)
{
    QStringList presses;
    for (int step = 1; step <= steps; ++step) {
        server.reply("startBonusGame", {{"win", 10}, {"xBet", 1}, {"allwin", 10 * step}});
        presses.append("start");
    }
    return presses;
}

const Game games[] = {
    {.name = "Tolvarek",
     .bonusSymbol = 7,
     .bonusName = "the rubble falls",
     .bonus =
         [](test::ScriptedServer& server) {
             server.reply("startBonusGame", {{"win", 90}, {"xBet", 10}});
             server.reply("startBonusGame", {{"win", 0}});
             return QStringList{"start", "start"};
         },
     .bonusWon = [](test::ScriptedServer& server) { return winEachStep(server, 5); },
     .superBonus =
         [](test::ScriptedServer& server) {
             server.reply("startSuperBonusGame", {{"win", 50}, {"xBet", 3}});
             server.reply("startSuperBonusGame", {{"win", 0}, {"xBet", 1}});
             return QStringList{"line9", "line1"};
         },
     .riskButton = "double",
     .pick = "line3",
     .picked = cardsWon},
    {.name = "Mirvendel",
     .bonusSymbol = 7,
     .bonusName = "jumps and falls",
     .bonus =
         [](test::ScriptedServer& server) {
             for (const int win : {150, 0, 0})
                 server.reply("startBonusGame", {{"win", win}, {"xBet", 10}, {"allwin", 150}});
             return QStringList{"start", "start", "start"};
         },
     .bonusWon = [](test::ScriptedServer& server) { return winEachStep(server, 4); },
     .superBonus =
         [](test::ScriptedServer& server) {
             server.reply("startSuperBonusGame", {{"win", 30}, {"xBet", 2}});
             server.reply("startSuperBonusGame", {{"win", 0}, {"xBet", 1}});
             return QStringList{"start", "start"};
         },
     .riskButton = "bet",
     .pick = "bet",
     .picked = {{"riskWin", 90}}},
    {.name = "Brasmolt",
     .bonusSymbol = 8,
     .bonusName = "barrels and cards",
     .bonus =
         [](test::ScriptedServer& server) {
             server.reply("startBonusGame", {{"xBet", 2}});
             server.reply("startBonusRisk", {{"cardColor", "red"}});
             return QStringList{"line1", "line3", "line1", "start"};
         },
     .bonusWon = nullptr,
     .superBonus = nullptr,
     .riskButton = "double",
     .pick = "line3",
     .picked = cardsWon},
    {.name = "Quenvisk",
     .bonusSymbol = 8,
     .bonusName = "the wheel and the bomb",
     .bonus =
         [](test::ScriptedServer& server) {
             server.reply("startBonusGame", {{"state", 1}, {"xBet", 0}});
             server.reply("stopBonusGame", {{"state", "bonus_end"}});
             return QStringList{"line9"};
         },
     // The star key turns up on the second pull.
     .bonusWon =
         [](test::ScriptedServer& server) {
             server.reply("startBonusGame", {{"state", 1}, {"xBet", 8}});
             server.reply("startBonusGame", {{"state", "2"}, {"xBet", 300}});
             return QStringList{"line3", "line1"};
         },
     .superBonus =
         [](test::ScriptedServer& server) {
             server.reply("stopBonusGame", {{"state", "bonus_end"}});
             return QStringList{"line1"};
         },
     .riskButton = "double",
     .pick = "line3",
     .picked = cardsWon},
};

/// A frame: one step of the client's clock, with what the player does at its start, and everything that these draw
/// and hand to the screen; and whether it drew anything, or left the display showing the frame before.
struct Step {
    double ms;
    bool drawn;
};
using Steps = std::vector<Step>;

/// A client in a window, whose frames come as a display asks for them.
class Screen : QObject {
public:
    /// With `hashing`, prints a hash of the pixels that each frame shows, whether it drew them or left those before,
    /// so that two builds can be shown to show the same; its frames then come one after another.
    explicit Screen(Duration roundTrip, QSize size = fullHd, bool hashing = false) : hashing_(hashing)
    {
        client.server.network = [roundTrip](test::ScriptedServer::Call& call) {
            call.delay = std::max(call.delay, roundTrip);
        };
        client.server.probeDelay = roundTrip;
        view_.resize(size);
        view_.installEventFilter(this);
        view_.show();
        while (!view_.windowHandle()->isExposed())
            QApplication::processEvents();
        painted_ = false;
    }

    /// Each frame until `done`, with what the player does at its start.
    Steps runUntil(const std::function<bool()>& done, const std::function<void()>& act = {})
    {
        Steps steps;
        while (!done()) {
            pace();
            painted_ = false;
            const Stopwatch watch;
            if (act)
                act();
            client.advance(Clock::framePeriod);
            QApplication::processEvents();
            steps.push_back({watch.ms(), painted_});
            if (hashing_)
                printHash();
        }
        return steps;
    }

    Steps runFor(Duration span)
    {
        const Duration end = client.clock.now() + span;
        return runUntil([&] { return client.clock.now() >= end; });
    }

    /// One frame, with what the player does at its start.
    Steps once(const std::function<void()>& act)
    {
        bool acted = false;
        return runUntil([&] { return acted; }, [&] { act(), acted = true; });
    }

    /// Taps the clip at the start of the next frame, and runs until `done`.
    Steps tapUntil(
        const QString& path, const std::function<bool()>& done = [] { return true; })
    {
        Steps costs = once([&] { client.tap(path); });
        std::ranges::copy(runUntil(done), std::back_inserter(costs));
        return costs;
    }

    /// Taps the clip, and answers the question that this asks once it has been read.
    Steps tapAndAnswer(const QString& path, const QString& answer)
    {
        Steps costs = tapUntil(path);
        std::ranges::copy(runFor(readingTime), std::back_inserter(costs));
        std::ranges::copy(once([&] { client.answer(answer); }), std::back_inserter(costs));
        return costs;
    }

    /// Presses the buttons in turn, each at the start of the first frame in which it works, until `done`.
    Steps pressUntil(QStringList presses, const std::function<bool()>& done)
    {
        return runUntil([&] { return presses.isEmpty() && done(); },
                        [&] {
                            if (!presses.isEmpty() && client.enabledButtons().contains(presses.front()))
                                client.tap(presses.takeFirst());
                        });
    }

    /// Whether the last frame drew anything.
    bool drew() const { return painted_; }

    test::Client client;

private:
    void pace()
    {
        if (hashing_)
            return;
        std::this_thread::sleep_until(lastFrame_ + displayPeriod);
        lastFrame_ = std::chrono::steady_clock::now();
    }

    void printHash()
    {
        if (painted_) {
            const QImage picture = view_.grab().toImage();
            const QByteArrayView pixels(picture.constBits(), picture.sizeInBytes());
            shown_ = QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex();
        }
        std::printf("%s\n", shown_.isEmpty() ? "nothing yet" : shown_.constData());
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        painted_ |= event->type() == QEvent::Paint;
        return false;
    }

    StageView view_{client.context.stage};
    bool hashing_;
    QByteArray shown_; ///< the hash of the last frame that drew
    bool painted_ = false;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

double fullScreenCopy()
{
    QImage source(fullHd, QImage::Format_RGB32);
    source.fill(Qt::darkBlue);
    QImage target = source.copy();
    std::vector<double> costs;
    for (int i = 0; i < 200; ++i) {
        const Stopwatch watch;
        QPainter(&target).drawImage(0, 0, source);
        costs.push_back(watch.ms());
    }
    return percentile(costs, 0.5);
}

// The goals, in milliseconds; the worst is one frame at 60 Hz, a first showing included.
constexpr double medianGoal = 4, slowGoal = 8, worstGoal = 1000.0 / 60;

QJsonObject spinOf(int first)
{
    return {{"balance", 5000},
            {"matrix", QJsonArray{first, 1, 2, first, 4, 5, 0, 1, 2, 3, 4, 6, 3, 1, first}},
            {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}};
}

/// One game's journey, told scene by scene to `scene`, with the frames of each.
class Journey {
public:
    using Report = std::function<void(const QString& scene, const Steps& costs)>;

    Journey(Screen& screen, const Game& game, Duration roundTrip, Report report)
        : screen_(screen), client_(screen.client), game_(game), roundTrip_(roundTrip), report_(std::move(report))
    {
    }

    void tell()
    {
        lobby();
        spins();
        help();
        risk();
        bonus(game_.bonus, game_.bonusName);
        if (game_.bonusWon)
            superBonus();
        cashier();
        leave();
    }

private:
    void scene(const char* name, const Steps& costs)
    {
        report_(QString("%1, %2, the server %3 ms away").arg(game_.name, name).arg(roundTrip_.count()), costs);
    }

    bool idle()
    {
        return client_.frame("msg") == int(GameReel::Message::idle) && client_.enabledButtons().contains("help");
    }

    /// The lobby's first frame counts towards the start; those that follow while the player looks are here.
    void lobby()
    {
        client_.start();
        // With a server next door, the lobby stands before its first frame.
        screen_.runUntil([&] { return client_.find("LobbyApp.swipeContainer") && screen_.drew(); });
        Steps costs = screen_.runFor(1s);
        const QString tile = "LobbyApp.swipeContainer.listGame." + QString(game_.name);
        std::ranges::copy(screen_.tapUntil(tile, [&] { return client_.game() && !client_.find("loadingApp"); }),
                          std::back_inserter(costs));
        std::ranges::copy(screen_.runFor(500ms), std::back_inserter(costs));
        scene("a tile tapped, to the reels", costs);
    }

    /// From each press until the first reel has stood still.
    void spins()
    {
        Steps costs;
        for (int spin = 0; spin < 3; ++spin) {
            client_.server.reply("startGame", spinOf(0));
            client_.server.delay("startGame", 1s);
            std::ranges::copy(screen_.tapUntil("start"), std::back_inserter(costs));
            std::ranges::copy(screen_.runFor(1900ms), std::back_inserter(costs));
            screen_.runFor(2s);
        }
        scene("five reels", costs);
    }

    /// Every page in turn, and back to the reels.
    void help()
    {
        Steps costs = screen_.tapUntil("help");
        const int pages = client_.clip("helpScreen").totalFrames();
        const QStringList buttons = client_.enabledButtons();
        const QString next = *std::find_if(buttons.rbegin(), buttons.rend(),
                                           [](const QString& name) { return name.startsWith("line"); });
        for (int page = 1; page <= pages; ++page) {
            std::ranges::copy(screen_.runFor(500ms), std::back_inserter(costs));
            std::ranges::copy(screen_.tapUntil(page < pages ? next : "start"), std::back_inserter(costs));
        }
        std::ranges::copy(screen_.runFor(500ms), std::back_inserter(costs));
        scene("help, each page and back", costs);
    }

    /// A win risked, one right pick, and the win taken.
    void risk()
    {
        const QJsonArray winLines{QJsonObject{{"line", 1}, {"win", 45}}};
        QJsonObject spin = spinOf(0);
        spin["winall"] = 45;
        spin["winLines"] = winLines;
        spin["card"] = 20;
        client_.server.reply("startGame", spin);
        screen_.tapUntil("start", [&] { return client_.frame("msg") == int(GameReel::Message::takeOrRisk); });

        client_.server.reply("riskGame", game_.picked);
        const Steps costs = screen_.pressUntil({game_.riskButton, game_.pick, "start"}, [&] { return idle(); });
        scene("a win risked, a pick and the take", costs);
    }

    void bonus(Play play, const char* name)
    {
        client_.server.reply("startGame", spinOf(game_.bonusSymbol));
        QStringList presses = play(client_.server);
        scene("the spin that lands a bonus",
              screen_.tapUntil("start", [&] { return client_.find("game_bonus") != nullptr; }));

        Steps costs = screen_.runUntil([&] { return !client_.find("game_bonus"); },
                                       [&] {
                                           const QStringList enabled = client_.enabledButtons();
                                           if (!presses.isEmpty() && enabled.contains(presses.front()))
                                               client_.tap(presses.takeFirst());
                                           else if (presses.isEmpty() && enabled.contains("start") &&
                                                    client_.find("game_bonus.cards1"))
                                               client_.tap("game_bonus.cards1.black");
                                       });
        std::ranges::copy(screen_.runUntil([&] { return idle(); }), std::back_inserter(costs));
        scene(name, costs);
    }

    /// A bonus won whole, and the super bonus that follows, from its first frame until the reels are back.
    void superBonus()
    {
        client_.server.reply("startGame", spinOf(game_.bonusSymbol));
        const QStringList presses = game_.bonusWon(client_.server);
        screen_.tapUntil("start", [&] { return client_.find("game_bonus") != nullptr; });
        const auto superShows = [&] {
            return client_.shows("super_bonus") || client_.shows("game_bonus.bg_super_bonus");
        };
        scene("a bonus won whole", screen_.pressUntil(presses, superShows));
        scene("the super bonus", screen_.pressUntil(game_.superBonus(client_.server), [&] { return idle(); }));
    }

    /// Into real money and the cashier, out of it, in again, and back to the demo.
    void cashier()
    {
        const auto windowOpen = [&] { return client_.find("kassa") != nullptr; };
        Steps costs = screen_.tapAndAnswer("cash", "ДА");
        std::ranges::copy(screen_.runUntil(windowOpen), std::back_inserter(costs));
        std::ranges::copy(screen_.runFor(1s), std::back_inserter(costs));
        std::ranges::copy(screen_.tapUntil("kassa.closeKassa", [&] { return !windowOpen(); }),
                          std::back_inserter(costs));
        std::ranges::copy(screen_.runFor(500ms), std::back_inserter(costs));
        std::ranges::copy(screen_.tapUntil("cash", windowOpen), std::back_inserter(costs));
        std::ranges::copy(screen_.runFor(1s), std::back_inserter(costs));
        std::ranges::copy(screen_.tapUntil("kassa.backDemo", [&] { return !windowOpen() && idle(); }),
                          std::back_inserter(costs));
        std::ranges::copy(screen_.runFor(500ms), std::back_inserter(costs));
        scene("the cashier, in and out", costs);
    }

    void leave()
    {
        Steps costs = screen_.tapAndAnswer("bg_game.appClose", "ДА");
        std::ranges::copy(screen_.runFor(1s), std::back_inserter(costs));
        scene("back to the lobby", costs);
    }

    Screen& screen_;
    test::Client& client_;
    const Game& game_;
    Duration roundTrip_;
    Report report_;
};

} // namespace

void hashFrames(QSize size)
{
    for (const Duration roundTrip : roundTrips)
        for (const Game& game : games) {
            Screen screen(roundTrip, size, true);
            Journey(screen, game, roundTrip, [](const QString& scene, const Steps& /*steps*/) {
                std::printf("%s\n", qUtf8Printable(scene));
            }).tell();
        }
}

void measureFrames()
{
    const double copy = fullScreenCopy();
    std::printf("copy %.2f\n", copy);
    for (const Duration roundTrip : roundTrips)
        for (const Game& game : games) {
            Screen screen(roundTrip);
            Journey(screen, game, roundTrip, [copy](const QString& scene, const Steps& steps) {
                // A frame that draws nothing shows the one before it again: it is timed, but only as the worst.
                std::vector<double> drawn;
                double worst = 0;
                for (const Step& step : steps) {
                    if (step.drawn)
                        drawn.push_back(step.ms);
                    worst = std::max(worst, step.ms);
                }
                const double median = percentile(drawn, 0.5);
                const double slow = percentile(drawn, 0.99);
                std::printf("| %s | %zu | %.1f ms (%.1f ×) | %.1f ms (%.1f ×) | %.1f ms | %s |\n",
                            qUtf8Printable(scene), drawn.size(), median, median / copy, slow, slow / copy, worst,
                            median <= medianGoal && slow <= slowGoal && worst <= worstGoal ? "met" : "MISSED");
                std::fflush(stdout);
            }).tell();
        }
}

} // namespace slot::bench
