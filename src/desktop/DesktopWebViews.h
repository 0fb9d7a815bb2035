#pragma once

#include "core/Clock.h"
#include "platform/WebView.h"

#include <QSslCertificate>

class QWebEngineProfile;

namespace slot {

class Window;

/// Starts the web engine at the first `open`. A page speaks by calling `window.slotLobby.postMessage(text)`.
class DesktopWebViews final : public WebViews {
public:
    /// Must precede the QApplication.
    static void prepare();
    /// Whether Qt's message only says that the engine does as it was told: without OpenGL, or without its sandbox.
    static bool isAsTold(const QMessageLogContext& context, const QString& text);

    DesktopWebViews(Window& window, QList<QSslCertificate> trusted, Duration longestSilence = 30s);
    ~DesktopWebViews() override;

    std::unique_ptr<WebView> open(const QUrl& url, WebView::Events events) override;

private:
    Window& window_;
    QList<QSslCertificate> trusted_;
    Duration longestSilence_;
    std::unique_ptr<QWebEngineProfile> profile_;
};

} // namespace slot
