#include "desktop/DesktopWebViews.h"

#include "desktop/Inbox.h"
#include "desktop/Window.h"

#include <QCoreApplication>
#include <QLibrary>

namespace slot {
namespace {

/// Stands for a page when there is no engine to show it.
class Missing final : public WebView {
public:
    explicit Missing(const WebView::Events& events) { inbox_.post(events.failed); }

    void runJavaScript(const QString&, const QUrl&) override {}

private:
    Inbox inbox_;
};

} // namespace

void DesktopWebViews::prepare()
{
    // A linked engine asks for this as the application starts; one loaded later finds no shared context, and crashes.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Else that shared context loads the OpenGL driver as the application starts (170 ms and 59 MiB in Xvfb),
    // and the engine draws without it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
}

bool DesktopWebViews::isAsTold(const QMessageLogContext& context, const QString& text)
{
    return qstrcmp(context.category, "qt.webenginecontext") == 0 || text.startsWith("No suitable graphics backend") ||
           text.contains("platform OpenGL context", Qt::CaseInsensitive) || text == "Sandboxing disabled by user.";
}

DesktopWebViews::DesktopWebViews(Window& window, QList<QSslCertificate> trusted, Duration longestSilence)
    : window_(window), trusted_(std::move(trusted)), longestSilence_(longestSilence)
{
}

DesktopWebViews::~DesktopWebViews() = default;

std::unique_ptr<WebView> DesktopWebViews::open(const QUrl& url, WebView::Events events)
{
    if (WebViews* views = engine())
        return views->open(url, std::move(events));
    return std::make_unique<Missing>(events);
}

WebViews* DesktopWebViews::engine()
{
    if (engine_)
        return engine_.get();

    // Never unloaded: the engine's threads and exit handlers outlive every object of ours.
    QLibrary module(QCoreApplication::applicationDirPath() + "/" SLOT_WEB_ENGINE_MODULE);
    const auto make = reinterpret_cast<decltype(&slotWebEngine)>(module.resolve("slotWebEngine"));
    if (!make) {
        qWarning("The web engine could not be loaded: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    engine_ = make({.cover =
                        [this](QWidget& page) {
                            window_.add(page, Window::Level::page);
                            return Handle([this, &page] { window_.remove(page); });
                        },
                    .trusted = trusted_,
                    .longestSilence = longestSilence_});
    return engine_.get();
}

} // namespace slot
