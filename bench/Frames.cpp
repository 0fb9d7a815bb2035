#include "Bench.h"
#include "desktop/StageView.h"
#include "support/Client.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QWindow>

#include <cstdio>

namespace slot::bench {
namespace {

constexpr QSize fullHd(1920, 1080);

struct Scene {
    const char* game;
    int bonusSymbol;
    const char* name;
    /// Scripts the server, and gives the buttons that the player presses as soon as they can be.
    QStringList (*script)(test::ScriptedServer&);
};

const Scene scenes[] = {
    {"Tolvarek", 7, "the rubble falls",
     [](test::ScriptedServer& server) {
         server.reply("startBonusGame", {{"win", 90}, {"xBet", 10}});
         server.reply("startBonusGame", {{"win", 0}});
         return QStringList{"start", "start"};
     }},
    {"Mirvendel", 7, "jumps and falls",
     [](test::ScriptedServer& server) {
         for (const int win : {150, 0, 0})
             server.reply("startBonusGame", {{"win", win}, {"xBet", 10}, {"allwin", 150}});
         return QStringList{"start", "start", "start"};
     }},
    {"Brasmolt", 8, "barrels and cards",
     [](test::ScriptedServer& server) {
         server.reply("startBonusGame", {{"xBet", 2}});
         server.reply("startBonusRisk", {{"cardColor", "red"}});
         return QStringList{"line1", "line3", "line1", "start"};
     }},
    {"Quenvisk", 8, "the wheel and the bomb",
     [](test::ScriptedServer& server) {
         server.reply("startBonusGame", {{"state", 1}, {"xBet", 0}});
         server.reply("stopBonusGame", {{"state", "bonus_end"}});
         return QStringList{"line9"};
     }},
};

/// A client in a window. A frame is one step of its clock with everything that this draws and hands to the screen.
class Screen : QObject {
public:
    /// With `hashing`, prints a hash of each frame's pixels, so that two builds can be shown to draw the same.
    explicit Screen(QSize size = fullHd, bool hashing = false) : hashing_(hashing)
    {
        view_.resize(size);
        view_.installEventFilter(this);
        view_.show();
        while (!view_.windowHandle()->isExposed())
            QApplication::processEvents();
    }

    /// The cost of those frames that draw anything.
    std::vector<double> runUntil(const std::function<bool()>& done)
    {
        std::vector<double> costs;
        while (!done()) {
            painted_ = false;
            const Stopwatch watch;
            client.advance(Clock::framePeriod);
            QApplication::processEvents();
            if (!painted_)
                continue;
            costs.push_back(watch.ms());
            if (hashing_)
                printHash();
        }
        return costs;
    }

    std::vector<double> runFor(Duration span)
    {
        const Duration end = client.clock.now() + span;
        return runUntil([&] { return client.clock.now() >= end; });
    }

    test::Client client;

private:
    void printHash()
    {
        const QImage picture = view_.grab().toImage();
        const QByteArrayView pixels(picture.constBits(), picture.sizeInBytes());
        std::printf("%s\n", QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex().constData());
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        painted_ |= event->type() == QEvent::Paint;
        return false;
    }

    StageView view_{client.context.stage};
    bool hashing_;
    bool painted_ = false;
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

void print(const QString& what, const std::vector<double>& costs, double copy)
{
    const double median = percentile(costs, 0.5);
    const double slow = percentile(costs, 0.99);
    const double worst = percentile(costs, 1);
    std::printf("| %s | %zu | %.1f ms (%.1f ×) | %.1f ms (%.1f ×) | %.1f ms | %s |\n", qUtf8Printable(what),
                costs.size(), median, median / copy, slow, slow / copy, worst,
                median <= medianGoal && slow <= slowGoal && worst <= worstGoal ? "met" : "MISSED");
}

QJsonObject spinOf(int first)
{
    return {{"balance", 5000},
            {"matrix", QJsonArray{first, 1, 2, first, 4, 5, 0, 1, 2, 3, 4, 6, 3, 1, first}},
            {"bonus_prize", QJsonArray{5, 0, 1, 2, 3}}};
}

/// From the press until the first reel has stood still.
std::vector<double> spinThreeTimes(Screen& screen)
{
    std::vector<double> costs;
    for (int spin = 0; spin < 3; ++spin) {
        screen.client.server.reply("startGame", spinOf(0));
        screen.client.server.delay("startGame", 1s);
        screen.client.tap("start");
        std::ranges::copy(screen.runFor(1900ms), std::back_inserter(costs));
        screen.runFor(2s);
    }
    return costs;
}

std::vector<double> playBonus(Screen& screen, const Scene& scene)
{
    test::Client& client = screen.client;
    client.server.reply("startGame", spinOf(scene.bonusSymbol));
    QStringList presses = scene.script(client.server);
    client.tap("start");
    const double opening = screen.runUntil([&] { return client.find("game_bonus"); }).back();
    std::vector<double> costs = screen.runUntil([&] {
        const QStringList enabled = client.enabledButtons();
        if (!presses.isEmpty() && enabled.contains(presses.front()))
            client.tap(presses.takeFirst());
        else if (presses.isEmpty() && enabled.contains("start") && client.find("game_bonus.cards1"))
            client.tap("game_bonus.cards1.black");
        return !client.find("game_bonus");
    });
    costs.push_back(opening);
    return costs;
}

} // namespace

void hashFrames(QSize size)
{
    for (const Scene& scene : scenes) {
        Screen screen(size, true);
        std::printf("%s\n", scene.game);
        screen.client.start();
        screen.client.tapTile(scene.game);
        screen.runFor(2s);
        spinThreeTimes(screen);
        playBonus(screen, scene);
    }
}

void measureFrames()
{
    const double copy = fullScreenCopy();
    std::printf("copy %.2f\n", copy);
    for (const Scene& scene : scenes) {
        Screen screen;
        screen.client.start();
        screen.client.tapTile(scene.game);
        screen.runFor(2s);
        print(QString(scene.game) + ", five reels", spinThreeTimes(screen), copy);
        print(QString(scene.game) + ", " + scene.name, playBonus(screen, scene), copy);
    }
}

} // namespace slot::bench
