#pragma once

#include "core/Clock.h"
#include "platform/Http.h"

#include <QNetworkAccessManager>
#include <QSslError>

namespace slot {

/// Follows no redirect.
class DesktopHttp final : public Http {
public:
    explicit DesktopHttp(const QList<QSslCertificate>& trusted, Duration longestSilence = 30s);

    Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) override;

private:
    QNetworkReply* start(const HttpRequest& request);

    QList<QSslError> forgiven_;
    QNetworkAccessManager network_;
};

} // namespace slot
