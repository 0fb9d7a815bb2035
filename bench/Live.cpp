#include "Bench.h"
#include "desktop/Desktop.h"
#include "desktop/StageView.h"
#include "lobby/LobbyApp.h"
#include "shell/envelope/Envelope.h"
#include "support/VirtualPlatform.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace slot::bench {
namespace {

constexpr std::array games{"Tolvarek", "Mirvendel", "Brasmolt", "Quenvisk"};
/// How long the client is left alone before its memory is read, as a spin takes in a game just opened.
constexpr Duration settled = 3s;

void report(const char* name, double value)
{
    std::printf("%s %.2f\n", name, value);
}

/// The script notes the time just before it starts the program, so that loading the libraries counts.
double msSinceLaunch()
{
    return double(QDateTime::currentMSecsSinceEpoch() - qgetenv("LAUNCHED_AT").toLongLong());
}

/// The pixels of the rasters that the window's compositor keeps, in screenfuls of the window.
double screenfulsKept()
{
    for (QWidget* shown : QApplication::topLevelWidgets())
        for (QWidget* child : shown->findChildren<QWidget*>())
            if (const auto* view = dynamic_cast<const StageView*>(child)) {
                const QSizeF pixels = QSizeF(view->size()) * view->devicePixelRatio();
                return double(view->compositor().pixelsKept()) / (pixels.width() * pixels.height());
            }
    qFatal("found no stage in a window");
}

/// The proportional set size: a page shared with other programs counts by our share of it. scripts/bench reads the
/// reference program's from the same file.
double pssMiB()
{
    QFile rollup("/proc/self/smaps_rollup");
    rollup.open(QIODevice::ReadOnly);
    for (QByteArray line = rollup.readLine(); !line.isEmpty(); line = rollup.readLine())
        if (line.startsWith("Pss:"))
            return line.mid(qstrlen("Pss:")).trimmed().split(' ').value(0).toDouble() / 1024;
    qFatal("/proc/self/smaps_rollup tells no Pss");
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

/// How long the main thread is held at most, as a display would feel it: how late a timer of 4 ms comes.
class Held {
public:
    Held()
    {
        ticking_.setTimerType(Qt::PreciseTimer);
        ticking_.callOnTimeout([this] {
            const double now = watch_.ms();
            most_ = std::max(most_, now - last_ - period.count());
            last_ = now;
        });
        ticking_.start(period);
    }

    /// From now on.
    void restart()
    {
        last_ = watch_.ms();
        most_ = 0;
    }

    double most() const { return std::max(most_, watch_.ms() - last_ - period.count()); }

private:
    static constexpr Duration period = 4ms;

    QTimer ticking_;
    Stopwatch watch_;
    double last_ = 0;
    double most_ = 0;
};

/// Passes every request on, and notes when "initGame" goes out.
class WatchedHttp final : public Http {
public:
    explicit WatchedHttp(Http& real) : real_(real) {}

    Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) override
    {
        const auto fields = decrypt(QByteArray::fromPercentEncoding(request.form.mid(qstrlen("params="))));
        if (fields && fields->value("method") == "initGame")
            initGameAfter = watch.ms();
        return real_.send(request, std::move(done));
    }

    Stopwatch watch;
    double initGameAfter = 0;

private:
    Http& real_;
};

/// The client as `slot-lobby` puts it together, but for dialogs that the benchmark can answer, in a window of that
/// size.
struct LiveClient {
    LiveClient(const Settings& settings, std::future<std::unique_ptr<Library>> art, std::optional<QSize> size = {})
        : desktop(settings),
          library(art.get()),
          context(platform, *library, settings.servers),
          window(desktop.show(context.stage))
    {
        if (size) // before it is first drawn
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (shown->isVisible())
                    shown->resize(*size);
        runUntilPainted([this] { return lobby.clip().find("menu"); });
    }

    Clip& game() { return *context.stage.root().children().back(); }

    bool enabled(const QString& button)
    {
        constexpr int disabled = 3;
        const Clip* clip = game().find(button);
        return clip && clip->currentFrame() != disabled;
    }

    void tap(const Clip& clip)
    {
        const QPointF point = clip.toStage(clip.hitArea()->center());
        context.stage.press(point);
        context.stage.release(point);
    }

    void tapTile(const QString& name) { tap(lobby.clip()["swipeContainer.listGame." + name]); }

    /// Takes the win of the spin, if it won; false if the spin led on to more than that, such as a bonus, which no
    /// press of a button plays through.
    bool takeAnyWin()
    {
        constexpr int tries = 50;
        for (int tried = 0; tried < tries && !enabled("help"); ++tried) {
            if (enabled("start"))
                tap(game()["start"]);
            runFor(100ms);
        }
        return enabled("help");
    }

    void runUntilLoaded()
    {
        runUntil([this] { return !game().find("loadingApp"); });
    }

    Desktop desktop;
    Platform& real = desktop.platform();
    WatchedHttp http{real.http};
    test::VirtualDialogs dialogs;
    Platform platform{real.clock,   real.random, http,          real.sockets, real.storage,
                      real.secrets, dialogs,     real.webViews, real.audio,   real.app};
    std::unique_ptr<Library> library;
    Context context;
    LobbyApp lobby{context};
    Handle window;
};

} // namespace

void measureOpening(const Settings& settings, const QString& game, std::future<std::unique_ptr<Library>> library,
                    std::optional<QSize> size)
{
    LiveClient client(settings, std::move(library), size);
    // Each figure is named after what was measured, and the size of the window unless it is the stage's own.
    const QString suffix = size ? QString("_%1x%2").arg(size->width()).arg(size->height()) : "";
    const auto name = [&](const QString& what) { return qPrintable(what + suffix); };
    if (!size)
        report("start", msSinceLaunch());
    runFor(500ms);

    Held held;
    client.http.watch = {};
    held.restart();
    client.tapTile(game);
    runUntilPainted([] { return true; });
    report(name("loading_" + game), client.http.watch.ms());
    client.runUntilLoaded();
    report(name("init_" + game), client.http.initGameAfter);
    runFor(1s);
    report(name("held_tap_" + game), held.most());

    held.restart();
    client.tap(client.game()["start"]);
    runFor(settled);
    report(name("held_spin_" + game), held.most());
    report(name("memory_" + game), pssMiB());

    if (!client.takeAnyWin())
        return; // a bonus: the help and the way back are measured in the runs without one
    // Every page of the help, each read for a while, and back to the reels.
    held.restart();
    client.tap(client.game()["help"]);
    const int pages = client.game()["helpScreen"].totalFrames();
    for (int page = 1; page <= pages; ++page) {
        runFor(500ms);
        const QString next = page < pages ? (client.enabled("line9") ? "line9" : "line15") : "start";
        client.tap(client.game()[next]);
    }
    runFor(500ms);
    report(name("held_help_" + game), held.most());

    client.tap(client.game()["bg_game.appClose"]);
    runFor(500ms); // the question is read
    held.restart();
    client.dialogs.press("ДА");
    runUntil([&] { return client.lobby.clip().visible(); });
    runFor(1s);
    report(name("held_leave_" + game), held.most());
}

void measureEndurance(const Settings& settings, std::future<std::unique_ptr<Library>> library,
                      std::optional<QSize> size)
{
    LiveClient client(settings, std::move(library), size);
    const QString suffix = size ? QString("_%1x%2").arg(size->width()).arg(size->height()) : "";
    const auto name = [&](const QString& what) { return qPrintable(what + suffix); };
    runFor(2s);
    if (size) {
        runFor(settled);
    } else {
        const Stopwatch watch;
        const std::clock_t before = std::clock();
        runFor(20s);
        report("idle_cpu", 100 * (1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC) / watch.ms());
    }
    report(name("memory_lobby"), pssMiB());
    report(name("kept_lobby"), screenfulsKept());

    const auto leave = [&client] {
        client.tap(client.game()["bg_game.appClose"]);
        client.dialogs.press("ДА");
        runFor(100ms);
    };
    const auto openAndClose = [&](std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) {
            client.tapTile(games[i % games.size()]);
            client.runUntilLoaded();
            leave();
        }
        runFor(settled);
    };
    openAndClose(2 * games.size()); // so that the caches are as full as they get
    report(name("memory_before"), pssMiB());
    report(name("kept_before"), screenfulsKept());
    openAndClose(50);
    report(name("memory_after"), pssMiB());
    report(name("kept_after"), screenfulsKept());

    // Each game once more, after all the others.
    for (const char* game : games) {
        client.tapTile(game);
        client.runUntilLoaded();
        runFor(settled);
        report(name(QString("memory_%1_after").arg(game)), pssMiB());
        report(name(QString("kept_%1_after").arg(game)), screenfulsKept());
        leave();
    }
}

} // namespace slot::bench
