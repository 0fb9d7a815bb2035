/*
 * Sends requests from DesktopHttp to servers in the same process, and compares the status and body
 * that come back with the requests and connections the server saw. The client's deadline follows
 * the virtual clock while the sockets work in real time, so tests wait with eventually() for
 * traffic and advance the clock for the deadline. Status 0 is expected where a connection breaks,
 * time runs out or a certificate is refused.
 */
#include "desktop/DesktopHttp.h"
#include "desktop/Loopback.h"
#include "desktop/Waiting.h"

#include <QTimer>

namespace slot {
namespace {

using Method = HttpRequest::Method;

// Waits for the answer, and on each use also checks that the callback runs after send() has
// returned, and just once.
HttpResponse ask(Http& http, const HttpRequest& request)
{
    std::vector<HttpResponse> responses;
    // Has to live until the answer is in, since dropping it cancels the request.
    const Handle sending = http.send(request, [&](HttpResponse response) { responses.push_back(response); });
    EXPECT_TRUE(responses.empty()) << "answered from inside the call";
    EXPECT_TRUE(eventually([&] { return !responses.empty(); }));
    // Leaves time for a wrong second answer to arrive before the count.
    settle();
    EXPECT_EQ(responses.size(), 1U);
    // Throws if nothing came, instead of reading past the end.
    return responses.at(0);
}

class HttpTest : public testing::Test {
protected:
    HttpResponse post(const QByteArray& form = "q=stake") { return ask(http, {Method::post, server.url(), form}); }

    /// Reports the response, once it has come.
    Handle sendNoting(const HttpRequest& request, std::optional<HttpResponse>& response)
    {
        // Keeps a reference, so the optional must outlive the request.
        return http.send(request, [&response](HttpResponse came) { response = std::move(came); });
    }

    // Members are destroyed from the last to the first, so the client goes before the clock and
    // server it uses.
    VirtualClock clock;
    WebServer server;
    DesktopHttp http{clock, {}};
};

TEST_F(HttpTest, DeliversTheFormAndReportsAnyStatusWithItsBody)
{
    const QByteArray form = "q=" + QByteArray(100'000, 'x');
    for (const int status : {200, 400, 401, 404, 500, 503}) {
        server.alwaysAnswer(WebServer::response(status, "reply"));
        const HttpResponse response = post(form);
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, "reply");
        EXPECT_TRUE(server.requests.last().endsWith("\r\n\r\n" + form));
    }
    EXPECT_TRUE(server.requests.last().contains("application/x-www-form-urlencoded"));

    server.alwaysAnswer(WebServer::response(404));
    EXPECT_EQ(ask(http, {Method::head, server.url()}).status, 404);
    EXPECT_TRUE(server.requests.last().startsWith("HEAD / "));
}

TEST_F(HttpTest, PostGoesOutOnceAndEndsInZeroWhereverTheConnectionBreaks)
{
    // The breaks come before any byte, within a header, after three of the five bytes announced,
    // and in a chunked body before its closing chunk.
    const QByteArrayList lastWords{"", "HTTP/1.1 200 OK\r\nContent-Le", WebServer::response(200, "whole").chopped(2),
                                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nwh\r\n"};
    // A client may be tempted to repeat a request when a kept connection turns out to be closed.
    // For a post this would deliver the form twice, so one request is expected here too.
    for (const bool reused : {false, true}) {
        for (const QByteArray& words : lastWords) {
            SCOPED_TRACE((reused ? "reused: " : "fresh: ") + words.toStdString());
            if (reused) {
                server.alwaysAnswer(WebServer::response(200));
                ASSERT_EQ(post().status, 200);
            }
            // With no connection yet the index is -1, for which value() gives null.
            const QSslSocket* kept = server.peers.value(server.peers.size() - 1);
            server.requests.clear();
            server.answer = [&](QSslSocket& peer) {
                // Proves that the second round really travels over the kept connection.
                EXPECT_TRUE(!reused || &peer == kept);
                peer.write(words);
                peer.disconnectFromHost();
            };
            EXPECT_EQ(post().status, 0);
            EXPECT_EQ(server.requests.size(), 1);
        }
    }
}

TEST_F(HttpTest, AnAnswerNotWholeByTheDeadlineEndsInZeroThereHoweverItTrickles)
{
    // Announces far more than the timer sends, so the trickled answer cannot become whole.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    const QByteArrayList starts{"", WebServer::response(200, "whole").chopped(2), head};
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.toStdString());
        QTimer byteByByte;
        int trickled = 0;
        server.answer = [&](QSslSocket& peer) {
            peer.write(start);
            // With the peer as context, the timer stops writing to it once the socket is
            // destroyed.
            if (start == head)
                QObject::connect(&byteByByte, &QTimer::timeout, &peer, [&] { trickled += int(peer.write("x")); });
        };
        byteByByte.start(5ms);
        std::optional<HttpResponse> response;
        const Handle sending = sendNoting({Method::post, server.url(), "q=1"}, response);
        // Time may move only when the request has arrived and, in the last case, bytes are
        // flowing.
        ASSERT_TRUE(eventually([&] { return !server.requests.isEmpty() && (start != head || trickled >= 20); }));

        // Bytes go on arriving during settle(). A deadline counted from the latest byte would move
        // on with them, while one counted from the start ends exactly one millisecond later.
        clock.advance(DesktopHttp::deadline - 1ms);
        settle();
        EXPECT_FALSE(response);
        clock.advance(1ms);
        ASSERT_TRUE(eventually([&] { return response.has_value(); }));
        EXPECT_EQ(response->status, 0);
        EXPECT_EQ(server.requests.size(), 1);
        server.requests.clear();
    }

    // Failures that need no server, a refused connection and an empty address, also come as 0
    // through the callback.
    EXPECT_EQ(ask(http, {Method::post, QUrl("http://127.0.0.1:1/"), "q=1"}).status, 0);
    EXPECT_EQ(ask(http, {Method::get, QUrl()}).status, 0);
}

TEST_F(HttpTest, ABodyPastTheLargestIsDroppedAsSoonAsItShowsAndTheStatusComesAlone)
{
    constexpr qint64 chunkSize = 64 << 10;
    // A chunk is its size in hexadecimal, here 10000 for 65536 bytes, then the data, each followed
    // by a line break.
    const QByteArray chunk = QByteArray::number(chunkSize, 16) + "\r\n" + QByteArray(chunkSize, 'x') + "\r\n";
    // The announced length alone is over the limit, so the client can give up with only 1000 bytes
    // sent.
    const QByteArray announced = "HTTP/1.1 503 Busy\r\nContent-Length: 209715200\r\n\r\n" + QByteArray(1000, 'x');
    // One chunk more than fit into the limit. With no length given, only counting what arrives
    // reveals the excess.
    const QByteArray unannounced = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                   chunk.repeated(int(DesktopHttp::largestBody / chunkSize) + 1);
    // Neither body ever ends: only a client that stops reading can answer before the deadline.
    for (const auto& [bytes, status] : {std::pair{announced, 503}, std::pair{unannounced, 200}}) {
        server.alwaysAnswer(bytes);
        const HttpResponse response = post();
        EXPECT_EQ(response.status, status);
        EXPECT_TRUE(response.body.isEmpty());
    }

    // The limit itself is still allowed, and such a body arrives whole.
    const QByteArray largest(DesktopHttp::largestBody, 'x');
    server.alwaysAnswer(WebServer::response(200, largest));
    EXPECT_EQ(post().body, largest);
}

TEST_F(HttpTest, PostFollowsNoRedirectToAnotherOrigin)
{
    // Another port makes another origin. Status 307 asks for the form to be posted again there, so
    // not even a connection may reach this server.
    WebServer other;
    other.alwaysAnswer(WebServer::response(200));
    for (const int status : {302, 307}) {
        server.alwaysAnswer(WebServer::response(status, {}, "Location: " + other.url().toEncoded() + "\r\n"));
        EXPECT_NE(post().status, 200);
    }
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(other.peers.isEmpty());
}

TEST_F(HttpTest, TrustsOnlyTheGivenCertificateAndOnlyForItsHost)
{
    // A new server and client each time, so no earlier connection can decide the result.
    const auto statusFrom = [this](const Identity& shown, const QList<QSslCertificate>& trusted) {
        WebServer secure(shown);
        secure.alwaysAnswer(WebServer::response(200));
        DesktopHttp client(clock, trusted);
        const int status = ask(client, {Method::post, secure.url(), "q=1"}).status;
        // A refused server must not have received the form either.
        EXPECT_EQ(secure.requests.size(), status == 200 ? 1 : 0);
        return status;
    };
    const Identity ours = Identity::of();
    const Identity elsewhere = Identity::of("127.0.0.2");
    EXPECT_EQ(statusFrom(ours, {ours.certificate}), 200);
    EXPECT_EQ(statusFrom(ours, {}), 0);
    // Made for the same host, but with a key and certificate of its own, so it does not match the
    // one given.
    EXPECT_EQ(statusFrom(Identity::of(), {ours.certificate}), 0);
    // This certificate is in the list but names another host than the one the server answers on.
    EXPECT_EQ(statusFrom(elsewhere, {elsewhere.certificate}), 0);
}

TEST_F(HttpTest, AConnectionOpenedAheadIsTrustedAsARequestIsAndCarriesTheFirstOne)
{
    const Identity ours = Identity::of();
    const Identity elsewhere = Identity::of("127.0.0.2");
    const struct {
        const Identity& shown;
        QList<QSslCertificate> trusted;
        int status;
    } cases[] = {{ours, {ours.certificate}, 200}, {ours, {}, 0}, {elsewhere, {elsewhere.certificate}, 0}};
    for (const auto& [shown, trusted, status] : cases) {
        WebServer secure(shown);
        secure.alwaysAnswer(WebServer::response(200));
        DesktopHttp client(clock, trusted);
        client.connectAhead(secure.url().authority());
        // Until its handshake is over, one way or the other.
        ASSERT_TRUE(eventually([&] {
            return !secure.peers.empty() &&
                   (secure.peers[0]->isEncrypted() || secure.peers[0]->state() == QAbstractSocket::UnconnectedState);
        }));
        // The server may finish its side of the handshake first, so the client gets time to judge
        // the certificate.
        settle();

        EXPECT_EQ(ask(client, {Method::post, secure.url(), "q=1"}).status, status);
        EXPECT_EQ(secure.requests.size(), status == 200 ? 1 : 0);
        // A single connection means that the post used the one opened ahead.
        if (status == 200) {
            EXPECT_EQ(secure.peers.size(), 1) << "the request did not take the connection opened for it";
        }
    }
}

TEST_F(HttpTest, DroppingTheHandleHangsUpInSilenceAndIsSafeInsideTheCallback)
{
    Handle sending = http.send({Method::post, server.url(), "q=1"}, [](const HttpResponse&) { ADD_FAILURE(); });
    ASSERT_TRUE(eventually([&] { return !server.requests.isEmpty(); }));
    // Must close the connection, which the server sees, and must not call the callback.
    sending.reset();
    ASSERT_TRUE(eventually([&] { return server.peers.first()->state() == QSslSocket::UnconnectedState; }));

    server.alwaysAnswer(WebServer::response(200));
    int status = 0;
    // The shared number, 0, belongs to the callback itself. It is read after the handle is
    // dropped, so the callback has to survive until it returns.
    sending = http.send({Method::get, server.url()}, [&, onHeap = std::make_shared<int>()](HttpResponse response) {
        sending.reset();
        status = response.status + *onHeap;
    });
    EXPECT_TRUE(eventually([&] { return status == 200; }));
}

} // namespace
} // namespace slot
