/*
 * Drives the desktop sockets, and the push transport on top of them, over real connections to
 * servers in the same process. Client and server share one event loop, so nothing moves until a
 * test spins it with eventually or settle. What the client reports is logged in heard, and tests
 * mostly compare the whole log, so a repeated or late event fails them as well.
 */
#include "desktop/Desktop.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"
#include "push/WebsocketTransport.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace slot {
namespace {

// The trusted identity is declared before the sockets because their initialiser reads its
// certificate.
class SocketTest : public testing::Test {
protected:
    void connect(const QString& host, int port, bool tls)
    {
        // Emptied before the call, so the check after it catches an event delivered synchronously.
        heard.clear();
        socket = sockets.connect(host, port, tls,
                                 {.connected = [this] { hear("connected"); },
                                  .received = [this](const QByteArray& bytes) { hear(bytes); },
                                  .closed = [this](const QString& error) { hear(error.isEmpty() ? "end" : "error"); }});
        EXPECT_TRUE(heard.isEmpty()) << "an event came from inside the call";
    }

    // Logs the event and, when it is the one named in leaveOn, destroys the socket from within its
    // own callback. The farewell is written just before, to show whether bytes still queued at
    // destruction get out.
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
        // Written before the loop has run, thus before the connection is up; the socket has to
        // keep it until then, through the TLS handshake too.
        socket->write("hello");
        // Asking for 9 bytes where 5 are expected would reveal anything sent after them.
        ASSERT_TRUE(eventually([&] { return !server.peers.isEmpty() && server.peers[0]->peek(9) == "hello"; }));
        server.peers[0]->write("last");
        server.peers[0]->disconnectFromHost();
        ASSERT_TRUE(eventually([&] { return heard.size() >= 3; }));
        // Gives a surplus event the chance to arrive and spoil the comparison.
        settle();
        EXPECT_EQ(heard, QStringList({"connected", "last", "end"}));
    }
}

TEST_F(SocketTest, ReportsAFailureOnce)
{
    const Loopback impostor(Identity::of());
    // A port where nothing should listen, an empty host, and a live server whose certificate is
    // not the one these sockets trust.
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
            // For "connected" the client's socket is already gone by the time this holds; the
            // other two events are provoked below.
            ASSERT_TRUE(eventually([&] { return !server.peers.isEmpty() && !heard.isEmpty(); }));
            QSslSocket& peer = *server.peers[0];
            if (event == "greeting")
                peer.write("greeting");
            if (event == "end")
                peer.disconnectFromHost();
            ASSERT_TRUE(eventually([&] { return !socket && peer.state() == QSslSocket::UnconnectedState; }));
            settle();
            EXPECT_EQ(heard.last(), event);
            // After "end" the peer has closed its side, so the farewell has nowhere to go. In the
            // other cases it must arrive although its socket was destroyed at once.
            EXPECT_EQ(peer.readAll(), event == "end" ? "" : "bye");
        }
    }
}

/// The push channel's attempt on the real platform, against a push server on this machine.
class PushAttempt : public testing::Test {
protected:
    static constexpr auto slowRoot = 3500ms; // longer than the lobby waits between its checks

    // Sets up the server's answers and starts the attempt, but nothing is exchanged until the test
    // runs the loop. The flag answersHandshake is read when the request arrives, so a test can
    // still clear it in its first line.
    PushAttempt()
    {
        server.answer = [this](QSslSocket& peer) {
            const QByteArray request = server.requests.last();
            // The space after the slash limits this to the root path; the handshake asks for a
            // longer one. The peer is the timer's context, so the late answer is dropped if the
            // peer is destroyed first.
            if (request.startsWith("GET / "))
                QTimer::singleShot(slowRoot, &peer, [&peer] { peer.write(WebServer::response(200, "4f2a:60:60")); });
            else if (answersHandshake)
                peer.write(acceptance(request));
        };
        const auto over = [this] {
            transport.reset();
            heard.append("over");
        };
        transport.emplace(desktop.platform(), "127.0.0.1:" + QString::number(server.serverPort()), false, "nodejs",
                          WebsocketTransport::Events{.onConnectSocket = [this] { heard.append("open"); },
                                                     .onMessage = [](const QString&) {},
                                                     .onReconnectSocket = over});
    }

    // Builds the reply the WebSocket standard asks for: the client's key joined to the standard's
    // fixed identifier, hashed with SHA-1 and encoded in base64. The pattern stops at white space,
    // which keeps the line's carriage return out of the key.
    static QByteArray acceptance(const QByteArray& request)
    {
        const QByteArray key = QRegularExpression("Sec-WebSocket-Key: (\\S+)").match(request).captured(1).toLatin1();
        const QByteArray proof =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1);
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Accept: " +
               proof.toBase64() + "\r\n\r\n";
    }

    /// The second connection, after the GET's.
    QSslSocket* webSocketPeer() const { return server.peers.value(1); }

    // Members are destroyed from the last to the first, so the transport goes while the log, the
    // server and the desktop it uses still exist.
    const QTemporaryDir data;
    Desktop desktop{{.dataDir = data.path()}};
    WebServer server;
    bool answersHandshake = true;
    QStringList heard;
    std::optional<WebsocketTransport> transport;
};

TEST_F(PushAttempt, WaitsForARootThatIsSlowToAnswerAndOpens)
{
    ASSERT_TRUE(eventually([&] { return !heard.isEmpty(); }));
    settle();
    EXPECT_EQ(heard, QStringList("open"));
    EXPECT_EQ(server.requests.size(), 2);
    // Null if no second connection was made, since value() gives a default when out of range.
    QSslSocket* const peer = webSocketPeer();
    ASSERT_TRUE(peer);

    transport->send("hello");
    // Two bytes of header, four of mask and five of text. The header 81 85 means a final text
    // frame, then the mask bit with length 5.
    ASSERT_TRUE(eventually([&] { return peer->bytesAvailable() >= 2 + 4 + 5; }));
    EXPECT_EQ(peer->peek(2), QByteArray::fromHex("8185"));
}

TEST_F(PushAttempt, HangsUpOnAHandshakeThatIsNeverAnswered)
{
    answersHandshake = false;
    ASSERT_TRUE(eventually([&] { return !heard.isEmpty(); }));
    QSslSocket* const peer = webSocketPeer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(eventually([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    settle();
    EXPECT_EQ(heard, QStringList("over"));
    EXPECT_EQ(server.requests.size(), 2);
}

} // namespace
} // namespace slot
