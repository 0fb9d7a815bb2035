#pragma once

#include "core/Clock.h"
#include "platform/WebView.h"

#include <QSslCertificate>

class QWidget;

namespace slot {

class Window;

/// What the web engine's module is handed when it is loaded.
struct WebEngineSetup {
    /// Lays a page's widget over the stage until the handle is dropped.
    std::function<Handle(QWidget&)> cover;
    QList<QSslCertificate> trusted;
    Duration longestSilence;
};

/// Loads the web engine, a module beside the program, at the first `open`: most players never open a web game.
/// A page speaks by calling `window.slotLobby.postMessage(text)`.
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
    /// Null if the module cannot be loaded.
    WebViews* engine();

    Window& window_;
    QList<QSslCertificate> trusted_;
    Duration longestSilence_;
    std::unique_ptr<WebViews> engine_;
};

} // namespace slot

/// The module's one function.
extern "C" Q_DECL_EXPORT std::unique_ptr<slot::WebViews> slotWebEngine(slot::WebEngineSetup setup);
