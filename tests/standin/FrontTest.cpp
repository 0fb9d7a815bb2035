/*
 * Tests the push protocol twice, first in memory and then through the running program. The
 * in-memory tests feed bytes to a session that echoes each text, and compare its output and
 * whether it has finished. The program tests start a process for each test, learn its ports from
 * its first output line, and talk to it over TLS or a plain socket. The process also writes a log
 * line for certain requests, and the tests read these in the order they were written.
 */
#include "shell/envelope/Envelope.h"
#include "standin/front/PushSession.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace slot::standin {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The key and its answer are the example of RFC 6455.
constexpr auto handshake =
    "GET /nodejs/ HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 8\r\nCookie: \r\n\r\n";
// Includes the blank line that ends the head, so this header has to be the last one in the answer.
constexpr auto accepted = "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";

// Builds a client frame: first byte, length with the mask bit 0x80, four mask bytes, then the
// payload combined with them in turn. From 126 bytes on, the length byte is 0xfe and two bytes
// follow, high byte first: 300 becomes 01 2c. Payloads must stay below 65536 bytes.
QByteArray masked(int firstByte, QByteArray payload)
{
    const QByteArray mask = "\x11\x92\x33\xf4";
    QByteArray frame(1, char(firstByte));
    if (payload.size() < 126)
        frame += char(0x80 | payload.size());
    else
        frame.append('\xfe').append(char(payload.size() >> 8)).append(char(payload.size()));
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] ^= mask[i % 4];
    return frame + mask + payload;
}

PushSession echo()
{
    return PushSession([](const QByteArray& text) { return std::optional(text); });
}

TEST(StandinPushSession, ReadsItsInputInPiecesOfAnySize)
{
    const QByteArray longText(300, 'x');
    const QByteArray input =
        handshake + masked(0x81, "hi") + masked(0x89, "?") + masked(0x81, longText) + masked(0x88, "");
    // The expected answers are unmasked: the text, a pong for the ping, the long text and the
    // close. The close comes from hex because a zero byte would end a string literal early.
    const QByteArray frames = "\x81\x02hi\x8a\x01?\x81\x7e\x01\x2c" + longText + QByteArray::fromHex("8800");
    for (const qsizetype size : {qsizetype(1), qsizetype(7), input.size()}) {
        PushSession session = echo();
        QByteArray output;
        for (qsizetype at = 0; at < input.size(); at += size)
            output += session.receive(input.mid(at, size));
        EXPECT_TRUE(output.startsWith("HTTP/1.1 101 ") && output.endsWith(accepted + frames)) << size;
        EXPECT_TRUE(session.finished());
    }
}

TEST(StandinPushSession, EndsAConnectionThatIsNotItsOwnOrWouldFillItsMemory)
{
    // After the handshake the refusals are close frames whose last two bytes are a code: 03 ea is
    // 1002 for an unmasked frame, 03 eb is 1003 for a binary one, and 03 ec is 1004 for one too
    // long. The last two inputs hold no payload, so the announced length alone must be enough to
    // refuse them.
    const std::pair<QByteArray, QByteArray> cases[]{
        {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 200 "},
        {"GET /other/ HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {QByteArray(handshake).replace("Version: 8", "Version: 13"), "HTTP/1.1 400 "},
        {QByteArray(PushSession::longestHeader + 1, 'G'), "HTTP/1.1 431 "},
        {handshake + QByteArray("\x81\x02hi"), "\x88\x02\x03\xea"},
        {handshake + masked(0x82, "hi"), "\x88\x02\x03\xeb"},
        {handshake + QByteArray("\x81\xfe\xff\xff"), "\x88\x02\x03\xec"},
        {handshake + QByteArray("\x81\xff"), "\x88\x02\x03\xec"},
    };
    for (const auto& [input, expected] : cases) {
        PushSession session = echo();
        EXPECT_THAT(session.receive(input).toStdString(), HasSubstr(expected.toStdString()));
        EXPECT_TRUE(session.finished());
    }
}

/// The real program, over real TLS.
class StandinProgram : public testing::Test {
protected:
    void SetUp() override
    {
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 lets the system choose free ports, so the real numbers are known only from the
        // ready line.
        program_.start(STANDIN_PROGRAM,
                       {"--game-port", "0", "--push-port", "0", "--cert", folder_.filePath("cert.pem")});
        const auto ready = QRegularExpression("^ready game=localhost:(\\d+) push=localhost:(\\d+)$")
                               .match(QString::fromStdString(logLine()));
        ASSERT_TRUE(ready.hasMatch());
        gamePort_ = ready.captured(1).toUShort();
        pushPort = ready.captured(2).toUShort();
    }

    void TearDown() override
    {
        // A program that crashed during the test fails it here, even if every answer was right.
        EXPECT_EQ(program_.state(), QProcess::Running);
        program_.terminate();
        program_.waitForFinished();
    }

    // An empty result can mean a blank line, but also a timeout or a closed device.
    static QByteArray readLine(QIODevice& device)
    {
        while (!device.canReadLine() && device.waitForReadyRead(patience)) {
        }
        return device.readLine().trimmed();
    }

    static QByteArray read(QIODevice& device, qint64 size)
    {
        while (device.bytesAvailable() < size && device.waitForReadyRead(patience)) {
        }
        return device.read(size);
    }

    std::string logLine() { return readLine(program_).toStdString(); }

    /// The status line, and after it the body.
    std::string fetch(const QByteArray& methodAndPath, const QByteArray& form = {})
    {
        QSslSocket socket;
        QSslConfiguration trust = socket.sslConfiguration();
        // The folder starts empty, so the certificate trusted here is the one that the program
        // writes. The connection goes to the address but checks the certificate against the name
        // localhost.
        trust.setCaCertificates(QSslCertificate::fromPath(folder_.filePath("cert.pem")));
        socket.setSslConfiguration(trust);
        socket.connectToHostEncrypted("127.0.0.1", gamePort_, "localhost");
        EXPECT_TRUE(socket.waitForEncrypted(patience)) << qPrintable(socket.errorString());
        socket.write(methodAndPath + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
                     QByteArray::number(form.size()) + "\r\n\r\n" + form);

        const QByteArray status = readLine(socket);
        qint64 length = 0;
        for (QByteArray line; !(line = readLine(socket)).isEmpty();) {
            if (line.toLower().startsWith("content-length:"))
                length = line.split(':').last().toLongLong();
        }
        return (status + '\n' + read(socket, length)).toStdString();
    }

    QJsonObject post(const QByteArray& folder, QJsonObject request)
    {
        request["username"] = "player1";
        request["password"] = "s3cret";
        const auto response = fetch("POST /html5/" + folder, "params=" + encrypt(request).toPercentEncoding());
        // Takes what follows the last newline, so this works only for bodies of one line. A body
        // that cannot be decrypted becomes an empty object.
        return decrypt(QByteArray::fromStdString(response).split('\n').last()).value_or(QJsonObject());
    }

    static constexpr int patience = 30'000;
    quint16 pushPort = 0;

private:
    // QCoreApplication keeps a reference to its argument count, so this must be declared before it
    // and outlive it. The folder likewise outlives the process that uses it.
    int argc_ = 0;
    QCoreApplication application_{argc_, nullptr};
    QTemporaryDir folder_;
    QProcess program_;
    quint16 gamePort_ = 0;
};

TEST_F(StandinProgram, ServesRequestsPagesAndAPayment)
{
    EXPECT_THAT(fetch("HEAD /html5/"), StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(fetch("HEAD /html5/Quenvisk/"), StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(fetch("GET /html5/Nothing/index.html"), StartsWith("HTTP/1.1 404"));

    post("", {{"method", "registration"}});
    EXPECT_EQ(logLine(), "lobby registration ok");
    fetch("POST /html5/Tolvarek/", "params=broken");
    EXPECT_EQ(logLine(), "Tolvarek - error");

    const QJsonObject config = post("", {{"method", "getConfig"}});
    const QByteArray webGame = config["arrGameList"][3]["games"][1].toString().toUtf8();
    EXPECT_THAT(fetch("GET /html5/" + webGame + "/index.html?rnd=1"), HasSubstr("function setAutentification"));
    // Log lines wait in the pipe, so the line for the earlier request is read first, after both
    // requests are done.
    EXPECT_EQ(logLine(), "lobby getConfig ok");
    EXPECT_EQ(logLine(), "page WebKeno");

    post("Brasmolt/", {{"method", "kassaEnabled"}});
    const QJsonObject bill = post("Brasmolt/", {{"method", "payIn"}, {"deposit", 1000}, {"pstype", "visa"}});
    const QByteArray handOff = encrypt({{"method", "payRedirect"}, {"order", bill["order"]}});
    // Opening the same order twice must credit it once: the balance is 1000 after both.
    for (int opened = 0; opened < 2; ++opened) {
        EXPECT_THAT(fetch("GET /html5/Brasmolt/?q=" + handOff), HasSubstr("Это тест"));
        EXPECT_EQ(post("", {{"method", "getBalance"}}).value("balance").toDouble(), 1000);
    }
}

TEST_F(StandinProgram, AnswersOnThePushChannel)
{
    post("", {{"method", "registration"}});
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, pushPort);
    ASSERT_TRUE(socket.waitForConnected(patience));
    // No answer to this first message is expected. One would be taken for the reply to the first
    // question below.
    socket.write(handshake + masked(0x81, "2::"));
    while (!readLine(socket).isEmpty()) {
    }

    const auto ask = [&](const char* type) {
        socket.write(
            masked(0x81, encrypt({{"type", type}, {"params", QJsonObject{{"l", "player1"}, {"p", "s3cret"}}}})));
        // Padding keeps the length byte readable after a timeout. That byte is used as the whole
        // length, so this works only for replies under 126 bytes.
        const QByteArray head = read(socket, 2).leftJustified(2, 0);
        return decrypt(read(socket, head[1])).value_or(QJsonObject());
    };
    EXPECT_TRUE(ask("connect").contains("uuid"));
    EXPECT_EQ(ask("checkBalance").value("credit").toDouble(), 5000);
    EXPECT_TRUE(ask("checkKassa").value("status").toBool());
    EXPECT_EQ(logLine(), "lobby registration ok");
    EXPECT_EQ(logLine(), "push connect");
}

} // namespace
} // namespace slot::standin
