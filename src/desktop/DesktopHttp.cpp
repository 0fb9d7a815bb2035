/*
 * Sends requests through one network manager and hands each answer to its callback. A request is
 * started, watched for its size and its time, and turned into a response when Qt reports it
 * finished. The deadline and the size limit both abort the reply, which also makes it finish, so
 * one handler serves every ending. Dropping the handle ends the request without calling back.
 */
#include "desktop/DesktopHttp.h"

#include "desktop/Trust.h"

#include <QNetworkReply>
#include <QPointer>

#include <algorithm>

namespace slot {
namespace {

/// When a connection drops, Qt silently sends the request again, unless it cannot rewind the body.
class OneWayBody final : public QIODevice {
public:
    explicit OneWayBody(QByteArray bytes) : unread_(std::move(bytes)) { open(ReadOnly); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return unread_.size() + QIODevice::bytesAvailable(); }

private:
    qint64 readData(char* data, qint64 room) override
    {
        // For a sequential device, -1 says that the body has ended, while 0 would only say that
        // nothing is there yet.
        if (unread_.isEmpty())
            return -1;
        const qint64 count = std::min<qint64>(room, unread_.size());
        std::copy_n(unread_.cbegin(), count, data);
        unread_.remove(0, count);
        return count;
    }

    qint64 writeData(const char* /*data*/, qint64 /*size*/) override { return -1; }

    QByteArray unread_;
};

/// Qt also calls it an error when a whole answer has a status of 400 or more.
bool brokeOff(QNetworkReply::NetworkError error)
{
    // Qt numbers its network and proxy errors up to 199 and those of content from 201. So a 404,
    // which is error 203, counts as a whole answer, while an aborted request, error 5, broke off.
    return (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError) ||
           error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

int statusOf(const QNetworkReply& reply)
{
    // Without a status line the attribute is invalid, and this gives 0.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

/// What one request has come to so far.
struct Transfer {
    Handle deadline;
    bool tooLarge = false;
};

HttpResponse responseOf(QNetworkReply& reply, const Transfer& transfer)
{
    // This must come first: refusing a body aborts the reply, so brokeOff() would be true as well
    // and the status would be lost.
    if (transfer.tooLarge)
        return {statusOf(reply), {}};
    if (brokeOff(reply.error()))
        return {};
    return {statusOf(reply), reply.readAll()};
}

} // namespace

DesktopHttp::DesktopHttp(Clock& clock, const QList<QSslCertificate>& trusted)
    : clock_(clock), forgiven_(forgivenFor(trusted))
{
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    network_.setAutoDeleteReplies(true);
    // The same errors as every request forgives, for the connection that is opened ahead of one.
    QObject::connect(
        &network_, &QNetworkAccessManager::sslErrors, &network_,
        [this](QNetworkReply* reply, const QList<QSslError>& /*errors*/) { reply->ignoreSslErrors(forgiven_); });
}

void DesktopHttp::connectAhead(const QString& host)
{
    // Parsed as a URL to split off the port: "host:8443" gives 8443, and "host" alone gives 443.
    const QUrl origin("https://" + host);
    network_.connectToHostEncrypted(origin.host(), quint16(origin.port(443)));
}

Handle DesktopHttp::send(const HttpRequest& request, std::function<void(HttpResponse)> done)
{
    // The manager deletes a finished reply by itself, while the handle may live on, so the pointer
    // has to notice.
    const QPointer reply(start(request));
    reply->ignoreSslErrors(forgiven_);
    const auto transfer = std::make_shared<Transfer>();
    transfer->deadline = clock_.after(deadline, [reply] {
        if (reply)
            reply->abort();
    });

    const auto refuse = [reply, transfer] {
        transfer->tooLarge = true;
        reply->abort();
    };
    // Refuses by the announced length, before the body is loaded. Without that header the length
    // reads as 0, and the check below decides.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > largestBody)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, refuse] {
        // Nothing is read before the end, so this counts all that has arrived and waits. Exactly
        // 4194304 bytes still pass.
        if (reply->bytesAvailable() > largestBody)
            refuse();
    });
    const auto listening =
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, done = std::move(done)] {
            transfer->deadline.reset();
            done(responseOf(*reply, *transfer));
        });
    return Handle([reply, transfer, listening] {
        transfer->deadline.reset();
        // Must precede the abort, which emits finished() and would otherwise call `done` for a
        // dropped handle.
        QObject::disconnect(listening);
        if (reply && reply->isRunning())
            reply->abort();
    });
}

QNetworkReply* DesktopHttp::start(const HttpRequest& request)
{
    QNetworkRequest wire(request.url);
    wire.setAttribute(QNetworkRequest::Http2AllowedAttribute, false); // it has resending rules of its own
    if (request.method == HttpRequest::Method::head)
        return network_.head(wire);
    if (request.method == HttpRequest::Method::get)
        return network_.get(wire);

    wire.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // A sequential body has no size that Qt could ask for, so unbuffered sending needs the length
    // here. With buffering, Qt would keep a copy that it can rewind.
    wire.setHeader(QNetworkRequest::ContentLengthHeader, request.form.size());
    wire.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* body = new OneWayBody(request.form);
    QNetworkReply* reply = network_.post(wire, body);
    // The body is read while the reply runs, so it lives and dies with it.
    body->setParent(reply);
    return reply;
}

} // namespace slot
