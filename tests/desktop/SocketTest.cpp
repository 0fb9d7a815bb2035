#include "desktop/DesktopSockets.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"

namespace slot {
namespace {

class SocketTest : public testing::Test {
protected:
    void connect(const QString& host, int port, bool tls)
    {
        heard.clear();
        socket = sockets.connect(host, port, tls,
                                 {.connected = [this] { hear("connected"); },
                                  .received = [this](const QByteArray& bytes) { hear(bytes); },
                                  .closed = [this](const QString& error) { hear(error.isEmpty() ? "end" : "error"); }});
        EXPECT_TRUE(heard.isEmpty()) << "an event came from inside the call";
    }

    void hear(const QString& event)
    {
        heard.append(event);
        if (event != leaveOn)
            return;
        socket->write("bye");
        socket.reset();
    }

    const Identity trusted = Identity::of();
    DesktopSockets sockets{{trusted.certificate}};
    std::unique_ptr<Socket> socket;
    QStringList heard;
    QString leaveOn;
};

TEST_F(SocketTest, TalksAndHearsTheLastWordsBeforeTheEnd)
{
    for (const bool tls : {false, true}) {
        Loopback server(tls ? std::optional(trusted) : std::nullopt);
        connect("127.0.0.1", server.serverPort(), tls);
        socket->write("hello");
        ASSERT_TRUE(eventually([&] { return !server.peers.isEmpty() && server.peers[0]->peek(9) == "hello"; }));
        server.peers[0]->write("last");
        server.peers[0]->disconnectFromHost();
        ASSERT_TRUE(eventually([&] { return heard.size() >= 3; }));
        settle();
        EXPECT_EQ(heard, QStringList({"connected", "last", "end"}));
    }
}

TEST_F(SocketTest, ReportsAFailureOnce)
{
    const Loopback impostor(Identity::of());
    const std::tuple<QString, int, bool> cases[] = {
        {"127.0.0.1", 1, false}, {"", 1, false}, {"127.0.0.1", impostor.serverPort(), true}};
    for (const auto& [host, port, tls] : cases) {
        connect(host, port, tls);
        ASSERT_TRUE(eventually([&] { return !heard.isEmpty(); }));
        settle();
        EXPECT_EQ(heard, QStringList("error")) << port;
    }
}

TEST_F(SocketTest, DestroyedInsideAnEventItSendsWhatWasWrittenAndFallsSilent)
{
    for (const bool tls : {false, true}) {
        for (const QString event : {"connected", "greeting", "end"}) {
            Loopback server(tls ? std::optional(trusted) : std::nullopt);
            leaveOn = event;
            connect("127.0.0.1", server.serverPort(), tls);
            ASSERT_TRUE(eventually([&] { return !server.peers.isEmpty() && !heard.isEmpty(); }));
            QSslSocket& peer = *server.peers[0];
            if (event == "greeting")
                peer.write("greeting");
            if (event == "end")
                peer.disconnectFromHost();
            ASSERT_TRUE(eventually([&] { return !socket && peer.state() == QSslSocket::UnconnectedState; }));
            settle();
            EXPECT_EQ(heard.last(), event);
            EXPECT_EQ(peer.readAll(), event == "end" ? "" : "bye");
        }
    }
}

} // namespace
} // namespace slot
