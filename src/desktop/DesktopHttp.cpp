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
    return (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError) ||
           error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

HttpResponse responseOf(QNetworkReply& reply)
{
    if (brokeOff(reply.error()))
        return {};
    return {reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply.readAll()};
}

} // namespace

DesktopHttp::DesktopHttp(const QList<QSslCertificate>& trusted, Duration longestSilence)
    : forgiven_(forgivenFor(trusted))
{
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    network_.setTransferTimeout(int(longestSilence.count()));
    network_.setAutoDeleteReplies(true);
}

Handle DesktopHttp::send(const HttpRequest& request, std::function<void(HttpResponse)> done)
{
    const QPointer reply(start(request));
    reply->ignoreSslErrors(forgiven_);
    const auto listening = QObject::connect(reply, &QNetworkReply::finished, reply,
                                            [reply, done = std::move(done)] { done(responseOf(*reply)); });
    return Handle([reply, listening] {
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
    wire.setHeader(QNetworkRequest::ContentLengthHeader, request.form.size());
    wire.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* body = new OneWayBody(request.form);
    QNetworkReply* reply = network_.post(wire, body);
    body->setParent(reply);
    return reply;
}

} // namespace slot
