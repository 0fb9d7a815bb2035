/*
 * Drives a WebsocketTransport through virtual HTTP, sockets and time, and checks the bytes it
 * sends and the events it reports. An attempt begins with a GET, whose answer leads to a socket
 * and a handshake request; a test then plays the peer by feeding an acceptance and frames. The
 * callbacks write "open", the message texts and "over" into events, in the order they come. Time
 * moves only by clock.advance(), so a step that waits for an answer needs it.
 */
#include "push/WebsocketTransport.h"
#include "support/PushPeer.h"

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

constexpr int kibibyte = 1024;

/// Like the lobby, it destroys the transport from inside the report that it is over.
class PushTest : public testing::Test, public VirtualPlatform {
protected:
    // The greeting is the status of the answer to the GET, and 0 stands for no answer at all.
    void start(const QString& host = "push.test", bool secure = false, int greeting = 200)
    {
        events.clear();
        http.serve = [this, greeting](const HttpRequest& request) {
            requests.push_back(request);
            return VirtualHttp::Answer{{greeting, "4f2a:60:60"}, greetingDelay};
        };
        // The transport is gone when this callback returns, so it must not touch its own members
        // after reporting that it is over.
        const auto over = [this] {
            transport.reset();
            events.emplace_back("over");
        };
        transport.emplace(platform, host, secure, "nodejs",
                          WebsocketTransport::Events{
                              .onConnectSocket = [this] { events.emplace_back("open"); },
                              .onMessage = [this](const QString& text) { events.push_back(text.toStdString()); },
                              .onReconnectSocket = over});
    }

    /// Gets as far as the opening request, and gives the header that would accept it.
    QByteArray handshake()
    {
        // The 10 ms match the default greetingDelay; with a longer one there would be no peer yet.
        // Emptying heard leaves only frames for takeFrames() to read later.
        start();
        clock.advance(10ms);
        return PushPeer::acceptance(std::exchange(peer().heard, {}));
    }

    void open()
    {
        feed(handshake());
        events.clear();
    }

    // Stops as soon as the transport closes the socket, so bytes after that are not delivered. A
    // piece of 1 cuts the input into single bytes, and the default gives it in one go.
    void feed(const QByteArray& bytes, qsizetype piece = INT_MAX)
    {
        for (qsizetype at = 0; at < bytes.size() && peer().open; at += piece)
            peer().client.received(bytes.mid(at, piece));
    }

    /// The client's frames, each as its first byte and its payload.
    Texts takeFrames()
    {
        Texts frames;
        while (const auto frame = PushPeer::takeFrame(peer().heard))
            frames.push_back(char(frame->first) + frame->payload.toStdString());
        return frames;
    }

    // The peer of the latest attempt; those of earlier ones stay in the list. There must have been
    // a connection.
    VirtualSockets::Peer& peer() { return sockets.peers.back(); }

    Duration greetingDelay = 10ms;
    std::vector<HttpRequest> requests;
    Texts events;
    std::optional<WebsocketTransport> transport;
};

TEST_F(PushTest, AGetOfTheRootComesFirstAndThenTheVersion8Handshake)
{
    struct Case {
        QString host;
        bool secure;
        int port;
        // Names the port only where it is not the usual one of the scheme: 80 is left out for http
        // and kept for https. The origin keeps the host as it was given.
        QByteArray hostLine;
        QByteArray origin;
    };
    const std::vector<Case> cases{
        {"push.test", false, 80, "push.test", "http://push.test/"},
        {"push.test", true, 443, "push.test", "https://push.test/"},
        {"push.test:80", false, 80, "push.test", "http://push.test:80/"},
        {"push.test:80", true, 80, "push.test:80", "https://push.test:80/"},
    };
    std::set<QByteArray> keys;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.origin.toStdString());
        start(test.host, test.secure);
        clock.advance(9ms);
        EXPECT_EQ(requests.back().method, HttpRequest::Method::get);
        EXPECT_EQ(requests.back().url, QUrl(test.origin));
        // One key is added per finished case, so the number of keys is the number of earlier
        // connections: the GET is not answered yet and no new socket may exist.
        EXPECT_EQ(sockets.peers.size(), keys.size());

        clock.advance(1ms);
        EXPECT_EQ(std::tuple(peer().host.toStdString(), peer().port, peer().tls),
                  std::tuple(std::string("push.test"), test.port, test.secure));
        const QByteArray key = peer().heard.mid(peer().heard.indexOf("-Key: ") + 6, 24);
        const QByteArray request = "GET /nodejs/ HTTP/1.1\r\nHost: " + test.hostLine +
                                   "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                                   "\r\nSec-WebSocket-Origin: " + test.origin +
                                   "\r\nSec-WebSocket-Version: 8\r\nCookie: \r\n\r\n";
        EXPECT_EQ(peer().heard.toStdString(), request.toStdString());
        const QByteArray nonce = QByteArray::fromBase64(key);
        EXPECT_EQ(std::ranges::count_if(nonce, [](std::uint8_t byte) { return byte < 128; }), 16);
        EXPECT_TRUE(keys.insert(key).second);
        EXPECT_EQ(transport->sessionId().toStdString(), "4f2a");
    }
}

// A 404 is as good as a 200. Destroying the transport during the GET reports nothing and opens no
// socket later.
TEST_F(PushTest, AnyAnswerToTheGetWillDoNoAnswerEndsTheAttemptAndADroppedOneFallsSilent)
{
    start("push.test", false, 0);
    clock.advance(10ms);
    EXPECT_THAT(events, ElementsAre("over"));
    start();
    transport.reset();
    clock.advance(1min);
    EXPECT_THAT(sockets.peers, IsEmpty());
    EXPECT_THAT(events, IsEmpty());

    start("push.test", false, 404);
    clock.advance(1s);
    EXPECT_EQ(sockets.peers.size(), 1);
}

// One limit covers the GET and the handshake together: a GET of 9 s leaves the handshake 1 s. Once
// the channel is open, the limit no longer applies.
TEST_F(PushTest, AnAttemptHasTenSecondsToOpenAndIsThenHungUp)
{
    greetingDelay = 1min;
    start();
    clock.advance(WebsocketTransport::longestAttempt - 1ms);
    EXPECT_THAT(events, IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(events, ElementsAre("over"));
    clock.advance(1min);
    EXPECT_THAT(sockets.peers, IsEmpty()) << "the GET goes on";

    greetingDelay = 9s; // a slow root, and then no answer to the handshake
    start();
    clock.advance(9999ms);
    ASSERT_EQ(sockets.peers.size(), 1);
    EXPECT_THAT(events, IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(events, ElementsAre("over"));
    EXPECT_FALSE(peer().open);

    start(); // answered at the last moment, it stays
    clock.advance(9999ms);
    feed(PushPeer::acceptance(std::exchange(peer().heard, {})));
    clock.advance(1min);
    EXPECT_THAT(events, ElementsAre("open"));
    EXPECT_TRUE(peer().open);
}

// Names and the values of Upgrade and Connection are compared without regard to case, but a list
// such as "keep-alive, Upgrade" is refused. So are a status line without a reason and a header
// line without a space after its colon.
TEST_F(PushTest, OnlyAProperAcceptanceOpensTheChannel)
{
    struct Case {
        const char* from;
        const char* to;
        const char* outcome;
    };
    const std::vector<Case> cases{
        {"Upgrade: websocket", "uPGRADE: WebSocket\r\nServer: a: b", "open"},
        {"Connection: Upgrade", "connection: UPGRADE", "open"},
        {"Sec-WebSocket-Accept", "sec-websocket-accept", "open"},
        {"HTTP/1.1", "HTTP/1.0", "over"},
        {"101 ", "1010 ", "over"},
        {"101 Switching Protocols", "101", "over"},
        {"Upgrade: websocket", "Upgrade: h2c", "over"},
        {"Upgrade: websocket", "Upgrade: websocket\r\nServer:x", "over"},
        {"Connection: Upgrade", "Connection: keep-alive, Upgrade", "over"},
        {"Sec-WebSocket-Accept", "Other", "over"},
        {"Accept: ", "Accept: x", "over"},
    };
    for (const Case& test : cases) {
        feed(handshake().replace(test.from, test.to));
        EXPECT_THAT(events, ElementsAre(test.outcome)) << test.to;
    }

    const QByteArray header = handshake();
    // The proof follows the last space of the header. It is base64, where case matters, so in
    // lower case it is wrong.
    const qsizetype proof = header.lastIndexOf(' ');
    feed(header.left(proof) + header.mid(proof).toLower());
    EXPECT_THAT(events, ElementsAre("over"));
}

TEST_F(PushTest, MessagesArriveWholeHoweverTheBytesAreCutUp)
{
    const QByteArray medium(126, 'm');
    const QByteArray large(65536, 'l');
    // The frame with first byte 0x01 lacks the final bit and is still reported as a message. The
    // hex frame is masked with 01 02 03 04: 69 xor 01 is 68 and 6b xor 02 is 69, which gives "hi".
    // The header and the first frame may share a piece, so what follows the header must be kept.
    const QByteArray frames = PushPeer::frame("100%25 ёж") + PushPeer::frame("unfinished", 0x01) + PushPeer::frame({}) +
                              QByteArray::fromHex("818201020304696b") + PushPeer::frame(medium) +
                              PushPeer::frame(large);
    for (const qsizetype piece : {1, 7, INT_MAX}) {
        feed(handshake() + frames, piece);
        EXPECT_THAT(events, ElementsAre("open", "100%25 ёж", "unfinished", "", "hi", medium.toStdString(),
                                        large.toStdString()));
    }
}

// Texts sent before the channel is open are dropped, not kept for later.
TEST_F(PushTest, ATextGoesOutMaskedWithTheShortestLengthAndOnlyWhileOpen)
{
    start();
    transport->send("during the GET");
    clock.advance(10ms);
    const QByteArray header = PushPeer::acceptance(std::exchange(peer().heard, {}));
    transport->send("during the handshake");
    feed(header);
    EXPECT_THAT(takeFrames(), IsEmpty());

    // The second byte is the mask bit 0x80 plus the length up to 125, so 125 gives fd. From 126 on
    // it is fe with two bytes of length, and from 65536 on ff with eight.
    for (const auto& [size, head] : {std::pair{125, "81fd"}, std::pair{126, "81fe007e"}, std::pair{65535, "81feffff"},
                                     std::pair{65536, "81ff0000000000010000"}}) {
        SCOPED_TRACE(size);
        const QByteArray text(size, 't');
        transport->send(text);
        EXPECT_TRUE(peer().heard.startsWith(QByteArray::fromHex(head)));
        EXPECT_FALSE(peer().heard.contains("tttt"));
        EXPECT_THAT(takeFrames(), ElementsAre('\x81' + text.toStdString()));
    }
}

TEST_F(PushTest, APingIsAnsweredAPongIsNotAndACloseIsReturnedEmpty)
{
    open();
    const QByteArray ping(125, 'p');
    // 125 bytes are the most a control frame may carry, and the pong must return them all. The
    // close carries code 1000 and a reason, neither of which is sent back.
    feed(PushPeer::frame(ping, 0x89) + PushPeer::frame("pong", 0x8a) + PushPeer::frame("\x03\xe8so long", 0x88) +
         PushPeer::frame("too late"));
    EXPECT_THAT(takeFrames(), ElementsAre('\x8a' + ping.toStdString(), "\x88"));
    EXPECT_THAT(events, ElementsAre("over"));
}

// After a refusal the transport drops its own texts and reports "over" only when the peer's close
// arrives. The close it sends has the code in two bytes, high byte first: 1002 is 03 ea.
TEST_F(PushTest, ARefusedFrameGetsItsCodeAndReasonAndThePeersCloseIsAwaited)
{
    struct Case {
        std::uint8_t first;
        int size;
        int code;
        std::string reason;
    };
    const std::vector<Case> cases{
        {0xc1, 1, 1002, "RSV must be 0."},
        {0x91, 1, 1002, "RSV must be 0."},
        {0x89, 126, 1004, "Payload of control frame must be less than 126 bytes."},
        {0x80, 1, 1003, "Received continuation frame, which is not implemented."},
        {0x82, 126, 1003, "Received binary data, which is not supported."},
        {0x8b, 1, 1002, "Received unknown opcode: 11"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        open();
        feed(PushPeer::frame(QByteArray(test.size, 'x'), test.first));
        transport->send("dropped");
        EXPECT_THAT(events, IsEmpty());

        feed(PushPeer::frame({}, 0x88));
        EXPECT_THAT(takeFrames(),
                    ElementsAre(std::string{'\x88', char(test.code >> 8), char(test.code)} + test.reason));
        EXPECT_THAT(events, ElementsAre("over"));
        // Neither the limit on the attempt nor the wait for the peer's close may leave a timer
        // behind.
        EXPECT_EQ(clock.pendingTimers(), 0);
    }
}

TEST_F(PushTest, APeerThatNeverAnswersARefusalIsDropped)
{
    open();
    feed(PushPeer::frame("x", 0x82));
    clock.advance(5s);
    EXPECT_THAT(events, ElementsAre("over"));
}

TEST_F(PushTest, AHangUpOrAFailureEndsTheAttemptBeforeAndAfterItOpened)
{
    for (const bool opened : {false, true}) {
        for (const char* error : {"", "reset by peer"}) {
            opened ? open() : void(handshake());
            peer().client.closed(error);
            EXPECT_THAT(events, ElementsAre("over")) << opened << error;
        }
    }
}

TEST_F(PushTest, AHeaderMayTake16KibibytesAndNoMore)
{
    for (const qsizetype piece : {1, INT_MAX}) {
        for (const int excess : {0, 1}) {
            QByteArray header = handshake().replace("\r\n\r\n", "\r\nPadding: \r\n\r\n");
            // The padding goes in before the last four bytes and brings the header to 16384 bytes
            // plus the excess, counting the empty line that ends it.
            feed(header.insert(header.size() - 4, 16 * kibibyte + excess - header.size(), 'x'), piece);
            EXPECT_THAT(events, ElementsAre(excess > 0 ? "over" : "open")) << piece;
        }
    }
}

TEST_F(PushTest, AFrameMayCarryAMebibyteAndALargerOneIsDroppedOnItsAnnouncement)
{
    open();
    feed(PushPeer::frame(QByteArray(kibibyte * kibibyte, 'x')));
    EXPECT_THAT(events, ElementsAre(testing::SizeIs(kibibyte * kibibyte)));

    // Only the announced length arrives, no payload. The first is 1048577, one byte too many; the
    // other two have the top bit set and would be negative as signed numbers. The attempt ends at
    // once, without waiting for a close.
    for (const char* head : {"817f0000000000100001", "817f8000000000000000", "827fffffffffffffffff"}) {
        open();
        feed(QByteArray::fromHex(head));
        EXPECT_THAT(events, ElementsAre("over")) << head;
    }
}

// A framed message is a separator, a length, a separator and that many characters, so ёж counts 2
// and the text may itself be a separator. Text that does not begin with a separator is one
// message. At the first broken part the rest is dropped and the channel stays open. 4294967297 is
// 2^32 + 1, which cut to 32 bits would pass for 1.
TEST_F(PushTest, FramedMessagesComeInTurnAndBrokenFramingIsIgnored)
{
    // Each # stands for U+FFFD.
    const std::vector<std::pair<QString, Texts>> cases{
        {"bare#1#x", {"bare\ufffd1\ufffdx"}},
        {"#2#ёж#10#0123456789#1##", {"ёж", "0123456789", "\ufffd"}},
        {"#2#abrest#1#x", {"ab"}},
        {"#1#a#9#short", {"a"}},
        {"#", {}},
        {"##", {}},
        {"#3", {}},
        {"#x#abc", {}},
        {"#-1#abc", {}},
        {"#+1#abc", {}},
        {"# 1#abc", {}},
        {"#4294967297#abc", {}},
    };
    open();
    // Taken by value, because replace() below changes the text.
    for (auto [text, messages] : cases) {
        SCOPED_TRACE(text.toStdString());
        feed(PushPeer::frame(text.replace('#', QChar::ReplacementCharacter).toUtf8()));
        EXPECT_EQ(std::exchange(events, {}), messages);
    }
}

} // namespace
} // namespace slot::test
