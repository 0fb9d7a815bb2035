#include "Bench.h"
#include "desktop/Desktop.h"
#include "lobby/LobbyApp.h"
#include "shell/envelope/Envelope.h"
#include "support/VirtualPlatform.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace slot::bench {
namespace {

constexpr std::array games{"Tolvarek", "Mirvendel", "Brasmolt", "Quenvisk"};

void report(const char* name, double value)
{
    std::printf("%s %.2f\n", name, value);
}

/// The script notes the time just before it starts the program, so that loading the libraries counts.
double msSinceLaunch()
{
    return double(QDateTime::currentMSecsSinceEpoch() - qgetenv("LAUNCHED_AT").toLongLong());
}

double residentMiB()
{
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    return statm.readAll().split(' ').value(1).toDouble() * getpagesize() / (1 << 20);
}

void runUntil(const std::function<bool()>& done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void runFor(Duration span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Waits until a widget has been painted at a time when `wanted` holds.
void runUntilPainted(const std::function<bool()>& wanted)
{
    struct Watcher : QObject {
        explicit Watcher(std::function<bool()> condition) : wanted(std::move(condition)) {}
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            painted |= event->type() == QEvent::Paint && wanted();
            return false;
        }
        std::function<bool()> wanted;
        bool painted = false;
    } watcher(wanted);
    QApplication::instance()->installEventFilter(&watcher);
    runUntil([&] { return watcher.painted; });
}

/// That many games, the server's own over and over, two to a row.
QJsonArray crowded(const QJsonArray& usual, int games)
{
    QStringList names;
    for (const QJsonValue& group : usual)
        for (const QJsonValue& name : group["games"].toArray())
            names += name.toString();

    constexpr int left = 4;
    constexpr int right = 427;
    constexpr int rowHeight = 171;
    QJsonArray groups;
    for (int row = 0; 2 * row < games && !names.isEmpty(); ++row) {
        const QJsonArray pos{QJsonObject{{"x", left}, {"y", rowHeight * row}},
                             QJsonObject{{"x", right}, {"y", rowHeight * row}}};
        groups += QJsonObject{
            {"games", QJsonArray{names[(2 * row) % names.size()], names[(2 * row + 1) % names.size()]}}, {"pos", pos}};
    }
    return groups;
}

/// Passes every request on, notes when "initGame" goes out, and can lengthen the list of games.
class WatchedHttp final : public Http {
public:
    WatchedHttp(Http& real, int listedGames) : real_(real), listedGames_(listedGames) {}

    Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) override
    {
        const auto fields = decrypt(QByteArray::fromPercentEncoding(request.form.mid(qstrlen("params="))));
        if (fields && fields->value("method") == "initGame")
            initGameAfter = watch.ms();
        if (!fields || fields->value("method") != "getConfig" || listedGames_ == 0)
            return real_.send(request, std::move(done));

        return real_.send(request, [games = listedGames_, done = std::move(done)](HttpResponse response) {
            if (auto reply = decrypt(response.body); reply && reply->contains("arrGameList")) {
                (*reply)["arrGameList"] = crowded((*reply)["arrGameList"].toArray(), games);
                response.body = encrypt(*reply);
            }
            done(std::move(response));
        });
    }

    Stopwatch watch;
    double initGameAfter = 0;

private:
    Http& real_;
    int listedGames_;
};

/// The client as `slot-lobby` puts it together, but for dialogs that the benchmark can answer.
struct LiveClient {
    explicit LiveClient(const Settings& settings, int listedGames = 0)
        : desktop(settings),
          http(real.http, listedGames),
          context(platform, library, settings.servers),
          window(desktop.show(context.stage))
    {
        runUntilPainted([this] { return lobby.clip().find("menu"); });
    }

    Clip& game() { return *context.stage.root().children().back(); }

    void tap(const Clip& clip)
    {
        const QPointF point = clip.toStage(clip.hitArea()->center());
        context.stage.press(point);
        context.stage.release(point);
    }

    void tapTile(const QString& name) { tap(lobby.clip()["swipeContainer.listGame." + name]); }

    void runUntilLoaded()
    {
        runUntil([this] { return !game().find("loadingApp"); });
    }

    Desktop desktop;
    Platform& real = desktop.platform();
    WatchedHttp http;
    test::VirtualDialogs dialogs;
    Platform platform{real.clock,   real.random, http,          real.sockets, real.storage,
                      real.secrets, dialogs,     real.webViews, real.audio,   real.app};
    Library library{Library::packed()};
    Context context;
    LobbyApp lobby{context};
    Handle window;
};

} // namespace

void measureEmptyWindow()
{
    QWidget window;
    window.resize(Stage::area.size().toSize());
    window.show();
    runUntilPainted([] { return true; });
    report("empty_start", msSinceLaunch());
    runFor(500ms);
    report("empty_memory", residentMiB());
}

void measureOpening(const Settings& settings, const QString& game)
{
    LiveClient client(settings);
    report("start", msSinceLaunch());
    runFor(500ms);

    client.http.watch = {};
    client.tapTile(game);
    runUntilPainted([] { return true; });
    report(qPrintable("loading_" + game), client.http.watch.ms());
    client.runUntilLoaded();
    report(qPrintable("init_" + game), client.http.initGameAfter);

    client.tap(client.game()["start"]);
    runFor(3s);
    report(qPrintable("memory_" + game), residentMiB());
}

void measureLobby(const Settings& settings, int listedGames)
{
    LiveClient client(settings, listedGames);
    const std::string name = listedGames > 0 ? "crowded" : "lobby";
    runFor(2s);
    report(("memory_" + name).c_str(), residentMiB());

    // Down the list and back, at a finger's pace.
    const auto drag = [&client](double from, double to) {
        client.context.stage.press({200, from});
        for (int step = 1; step <= 10; ++step) {
            client.context.stage.move({200, from + (to - from) * step / 10});
            runFor(16ms);
        }
        client.context.stage.release({200, to});
        runFor(1s);
    };
    for (int swipe = 0; swipe < 20; ++swipe)
        drag(swipe < 10 ? 500 : 100, swipe < 10 ? 100 : 500);
    report(("memory_" + name + "_scrolled").c_str(), residentMiB());
}

void measureEndurance(const Settings& settings)
{
    LiveClient client(settings);
    runFor(2s);
    const Stopwatch watch;
    const std::clock_t before = std::clock();
    runFor(20s);
    report("idle_cpu", 100 * (1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC) / watch.ms());

    const auto openAndClose = [&client](std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) {
            client.tapTile(games[i % games.size()]);
            client.runUntilLoaded();
            client.tap(client.game()["bg_game.appClose"]);
            client.dialogs.press("ДА");
            runFor(100ms);
        }
        runFor(2s);
    };
    openAndClose(2 * games.size()); // so that the caches are as full as they get
    report("memory_before", residentMiB());
    openAndClose(50);
    report("memory_after", residentMiB());
}

} // namespace slot::bench
