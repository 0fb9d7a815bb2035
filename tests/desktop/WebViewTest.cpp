#include "desktop/DesktopWebViews.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"
#include "desktop/Window.h"

#include <QWebEngineView>

#include <csignal>

namespace slot {
namespace {

class WebViewTest : public testing::Test {
protected:
    void SetUp() override { window.show(); }

    void open(WebViews& views, const QUrl& url)
    {
        view.reset();
        heard.clear();
        view = views.open(url, {.loaded = [this](int status) { hear(QString::number(status)); },
                                .failed = [this] { hear("failed"); },
                                .message = [this](const QString& text) { hear(text); }});
    }

    void hear(const QString& event)
    {
        heard += event;
        if (event == "close")
            view.reset();
    }

    QString next()
    {
        return eventually([&] { return !heard.isEmpty(); }) ? heard.takeFirst() : "nothing";
    }

    const Identity trusted = Identity::of();
    WebServer server{trusted};
    Window window;
    DesktopWebViews webViews{window, {trusted.certificate}};
    std::unique_ptr<WebView> view;
    QStringList heard;
};

TEST_F(WebViewTest, ReportsTheStatusOrThatThereIsNone)
{
    const std::pair<int, QByteArray> cases[] = {{200, "game"}, {404, "missing"}, {404, ""}, {500, "broken"}};
    for (const auto& [status, body] : cases) {
        server.alwaysAnswer(WebServer::response(status, body));
        open(webViews, server.url());
        EXPECT_EQ(next(), QString::number(status)) << body.toStdString();
    }

    server.answer = [](QSslSocket& peer) { peer.abort(); };
    open(webViews, server.url());
    EXPECT_EQ(next(), "failed");

    WebServer impostor(Identity::of());
    open(webViews, impostor.url());
    EXPECT_EQ(next(), "failed");
    EXPECT_TRUE(impostor.requests.isEmpty());
}

TEST_F(WebViewTest, FailsOnSilenceAndOnADeadRenderer)
{
    DesktopWebViews impatient(window, {trusted.certificate}, 100ms);
    open(impatient, server.url());
    EXPECT_EQ(next(), "failed");

    server.alwaysAnswer(WebServer::response(200, "game"));
    open(webViews, server.url());
    ASSERT_EQ(next(), "200");
    const auto renderer = pid_t(window.findChild<QWebEngineView*>()->page()->renderProcessPid());
    ASSERT_GT(renderer, 0);
    kill(renderer, SIGKILL);
    EXPECT_EQ(next(), "failed");
}

TEST_F(WebViewTest, RunsScriptsOnlyInTheirOriginAndHearsThePage)
{
    server.alwaysAnswer(WebServer::response(200, "<script>console.log('noise'); alert('hi')</script>"));
    open(webViews, server.url("/game/index.html"));
    ASSERT_EQ(next(), "200");

    QUrl plain = server.url();
    plain.setScheme("http");
    for (const QUrl& foreign : {plain, QUrl("https://127.0.0.1/"), QUrl()})
        view->runJavaScript("slotLobby.postMessage('leaked')", foreign);
    view->runJavaScript("javascript:slotLobby.postMessage('100%s\\nпривет')", server.url("/elsewhere/"));
    EXPECT_EQ(next(), "100%s\nпривет");

    view->runJavaScript("slotLobby.postMessage('close'); slotLobby.postMessage('too late')", server.url());
    EXPECT_EQ(next(), "close");
    settle();
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(window.childAt(1, 1), nullptr);
}

TEST_F(WebViewTest, APageThatMovedToAnotherOriginGetsNothing)
{
    WebServer other(trusted);
    other.alwaysAnswer(WebServer::response(200, "stranger"));
    server.alwaysAnswer(WebServer::response(302, {}, "Location: " + other.url().toEncoded() + "\r\n"));
    open(webViews, server.url());
    ASSERT_EQ(next(), "200");

    view->runJavaScript("slotLobby.postMessage('leaked')", server.url());
    view->runJavaScript("slotLobby.postMessage('own')", other.url());
    EXPECT_EQ(next(), "own");
}

} // namespace
} // namespace slot
