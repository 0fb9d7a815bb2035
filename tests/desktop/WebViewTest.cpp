/*
 * Opens pages from local TLS servers in real web views and checks what comes back: a status, a
 * failure or a message from the page. The tests go through open, which starts a page with an empty
 * log, and next, which spins the loop and takes the oldest event. Since the log is a queue, an
 * event that should not have come is returned by a later next and fails its comparison. Libraries
 * and renderers are found through /proc.
 */
#include "desktop/Desktop.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

namespace slot {
namespace {

// Empty if the file cannot be opened, as when a process ends between being listed and being read.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The web engine's libraries, and what it alone brings in, that this process has mapped.
QStringList engineLibraries()
{
    static const QRegularExpression library(R"(/(libQt6(?:WebEngine|Quick|Qml|WebChannel|Positioning)\w*)\.so)");
    QStringList names;
    for (auto match = library.globalMatch(readAll("/proc/self/maps")); match.hasNext();)
        names += match.next().captured(1);
    // A library is mapped in several pieces, each with a line of its own.
    names.removeDuplicates();
    return names;
}

// Climbs from parent to parent until it meets this process or runs out. From "70 (a) b) S 45 ..."
// it keeps what follows the last bracket, "S 45 ...", and takes 45. If the process has gone, the
// text is empty, the number becomes 0 and the answer is false.
bool isOurs(pid_t pid)
{
    while (pid > 1) {
        // The parent is the second field after the name, which may hold spaces and brackets of its own.
        const QByteArray stat = readAll(QString("/proc/%1/stat").arg(pid));
        pid = pid_t(stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ').value(1).toInt());
        if (pid == getpid())
            return true;
    }
    return false;
}

/// The engine's renderers, which run beneath this process.
QList<pid_t> ourRenderers()
{
    QList<pid_t> renderers;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        // Entries that are not numbers, such as "self", become 0 and are passed over.
        const auto pid = pid_t(entry.toInt());
        if (pid > 0 && readAll("/proc/" + entry + "/cmdline").contains("--type=renderer") && isOurs(pid))
            renderers += pid;
    }
    return renderers;
}

class WebViewTest : public testing::Test {
protected:
    void SetUp() override { window.show(); }

    void open(WebViews& views, const QUrl& url)
    {
        // The old page goes before the log is emptied, so nothing of it can land in the new page's
        // log.
        view.reset();
        heard.clear();
        view = views.open(url, {.loaded = [this](int status) { hear(QString::number(status)); },
                                .failed = [this] { hear("failed"); },
                                .message = [this](const QString& text) { hear(text); }});
    }

    // The message "close" destroys the view from within its own callback, as a page asking to be
    // closed would.
    void hear(const QString& event)
    {
        heard += event;
        if (event == "close")
            view.reset();
    }

    // Returns "nothing" when the wait runs out, so the caller's comparison fails instead of taking
    // from an empty list.
    QString next()
    {
        return eventually([&] { return !heard.isEmpty(); }) ? heard.takeFirst() : "nothing";
    }

    // The view is declared after the window and the views it came from, so it is destroyed before
    // them.
    const Identity trusted = Identity::of();
    WebServer server{trusted};
    Window window;
    DesktopWebViews webViews{window, {trusted.certificate}};
    std::unique_ptr<WebView> view;
    QStringList heard;
};

// In a process of its own, since once loaded, the engine stays for the life of the process.
TEST_F(WebViewTest, TheEngineIsLoadedByTheFirstPageAndNoSooner)
{
    const auto openFirstPage = [this] {
        const QTemporaryDir data;
        Desktop desktop({.trusted = {trusted.certificate}, .dataDir = data.path()});
        const QStringList before = engineLibraries();
        server.alwaysAnswer(WebServer::response(200, "game"));
        open(desktop.platform().webViews, server.url());
        const QString status = next();
        const QStringList after = engineLibraries();
        std::fprintf(stderr, "before the page: [%s]; the page: %s; after it: [%s]\n", qPrintable(before.join(' ')),
                     qPrintable(status), qPrintable(after.join(' ')));
        const bool loadedByIt = after.contains("libQt6WebEngineCore") && after.contains("libQt6WebEngineWidgets");
        // Passes only if no engine library was mapped after the desktop was made, and both main
        // ones are once the page has loaded. _Exit carries that out of the child process.
        std::_Exit(before.isEmpty() && status == "200" && loadedByIt ? 0 : 1);
    };
    EXPECT_EXIT(openFirstPage(), testing::ExitedWithCode(0), "");
}

TEST_F(WebViewTest, ReportsTheStatusOrThatThereIsNone)
{
    // An error page is still a page with a status, even when its body is empty.
    const std::pair<int, QByteArray> cases[] = {{200, "game"}, {404, "missing"}, {404, ""}, {500, "broken"}};
    for (const auto& [status, body] : cases) {
        server.alwaysAnswer(WebServer::response(status, body));
        open(webViews, server.url());
        EXPECT_EQ(next(), QString::number(status)) << body.toStdString();
    }

    // The connection is cut once the request is in, so there is no status to report.
    server.answer = [](QSslSocket& peer) { peer.abort(); };
    open(webViews, server.url());
    EXPECT_EQ(next(), "failed");

    WebServer impostor(Identity::of());
    open(webViews, impostor.url());
    EXPECT_EQ(next(), "failed");
    // The certificate has to be refused before the request is sent, not after.
    EXPECT_TRUE(impostor.requests.isEmpty());
}

TEST_F(WebViewTest, FailsOnSilenceAndOnADeadRenderer)
{
    // No answer has been set on the server yet, so the limit of 100 ms is what ends the attempt.
    DesktopWebViews impatient(window, {trusted.certificate}, 100ms);
    open(impatient, server.url());
    EXPECT_EQ(next(), "failed");

    server.alwaysAnswer(WebServer::response(200, "game"));
    open(webViews, server.url());
    ASSERT_EQ(next(), "200");
    const QList<pid_t> renderers = ourRenderers();
    ASSERT_FALSE(renderers.isEmpty());
    // Which of them serves the page is not known here, so each one beneath this process is killed.
    for (const pid_t renderer : renderers)
        kill(renderer, SIGKILL);
    EXPECT_EQ(next(), "failed");
}

TEST_F(WebViewTest, RunsScriptsOnlyInTheirOriginAndHearsThePage)
{
    // Neither the console output nor the alert may hold up the page or be taken for a message to
    // the lobby.
    server.alwaysAnswer(WebServer::response(200, "<script>console.log('noise'); alert('hi')</script>"));
    open(webViews, server.url("/game/index.html"));
    ASSERT_EQ(next(), "200");

    QUrl plain = server.url();
    plain.setScheme("http");
    // One differs in scheme, one in port, and one is empty. Had any of these scripts run, "leaked"
    // would come first out of the log below.
    for (const QUrl& foreign : {plain, QUrl("https://127.0.0.1/"), QUrl()})
        view->runJavaScript("slotLobby.postMessage('leaked')", foreign);
    // The path may differ, as it is no part of the origin. The script must arrive unaltered: %s is
    // neither formatted nor decoded, and the \n is left for JavaScript to turn into a line break.
    view->runJavaScript("javascript:slotLobby.postMessage('100%s\\nпривет')", server.url("/elsewhere/"));
    EXPECT_EQ(next(), "100%s\nпривет");

    // The first message destroys the view, so the second, sent by the same script, must find no
    // listener.
    view->runJavaScript("slotLobby.postMessage('close'); slotLobby.postMessage('too late')", server.url());
    EXPECT_EQ(next(), "close");
    settle();
    EXPECT_TRUE(heard.isEmpty());
    // The view's widget has left the window as well.
    EXPECT_EQ(window.childAt(1, 1), nullptr);
}

TEST_F(WebViewTest, APageThatMovedToAnotherOriginGetsNothing)
{
    WebServer other(trusted);
    other.alwaysAnswer(WebServer::response(200, "stranger"));
    // The two servers differ in port, which makes them separate origins though both are trusted.
    server.alwaysAnswer(WebServer::response(302, {}, "Location: " + other.url().toEncoded() + "\r\n"));
    open(webViews, server.url());
    ASSERT_EQ(next(), "200");

    // Addressed to the origin that was opened, but the page now belongs to the other one, so the
    // script is dropped.
    view->runJavaScript("slotLobby.postMessage('leaked')", server.url());
    view->runJavaScript("slotLobby.postMessage('own')", other.url());
    EXPECT_EQ(next(), "own");
}

} // namespace
} // namespace slot
