#pragma once

#include "core/Clock.h"
#include "platform/Http.h"

#include <QNetworkAccessManager>
#include <QSslError>

namespace slot {

/// Follows no redirect.
class DesktopHttp final : public Http {
public:
    /// However slowly it comes, an answer that takes longer is taken for lost.
    static constexpr Duration deadline = 30s;
    /// Far beyond any real reply: a longer body is dropped as soon as it shows, and the status comes alone.
    static constexpr qint64 largestBody = 4 << 20;

    DesktopHttp(Clock& clock, const QList<QSslCertificate>& trusted);

    Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) override;

    /// Opens a connection to that "HOST[:PORT]" over TLS, for the first request to find.
    void connectAhead(const QString& host);

private:
    QNetworkReply* start(const HttpRequest& request);

    Clock& clock_;
    QList<QSslError> forgiven_;
    QNetworkAccessManager network_;
};

} // namespace slot
