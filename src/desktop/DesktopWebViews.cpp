#include "desktop/DesktopWebViews.h"

#include "desktop/Inbox.h"
#include "desktop/Window.h"
#include "platform/Http.h"

#include <QQuickWindow>
#include <QTimer>
#include <QUuid>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace slot {
namespace {

/// Runs before the page's own scripts. Messages travel as console lines behind a mark that a frame cannot guess.
constexpr auto prelude = R"js((() => {
    const log = console.debug;
    window.slotLobby = Object.freeze({ postMessage: text => log("%1" + text) });

    const still = new CSSStyleSheet();
    still.replaceSync(":root { overflow: hidden !important; touch-action: none; }");
    document.adoptedStyleSheets = [still];
    addEventListener("wheel", event => event.ctrlKey && event.preventDefault(), { passive: false });
})())js";

/// As a page's `location.origin` spells it.
QString originOf(const QUrl& url)
{
    const int usualPort = url.scheme() == "https" ? 443 : 80;
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port() == usualPort ? -1 : url.port());
    return origin.toString(QUrl::FullyEncoded);
}

/// Hears the page's messages. It logs nothing, and opens none of the boxes that would nest an event loop.
class Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile& profile, std::function<void(const QString&)> heard)
        : QWebEnginePage(&profile), heard_(std::move(heard))
    {
        setBackgroundColor(Qt::black);
        settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

        QWebEngineScript script;
        script.setSourceCode(QString(prelude).arg(mark_));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        scripts().insert(script);
    }

private:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& line, int, const QString&) override
    {
        if (line.startsWith(mark_))
            heard_(line.sliced(mark_.size()));
    }

    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

    QString mark_ = QUuid::createUuid().toString();
    std::function<void(const QString&)> heard_;
};

class View final : public WebView {
public:
    View(Window& window, QWebEngineProfile& profile, Events events)
        : window_(window),
          events_(std::move(events)),
          page_(profile, [this](const QString& text) { inbox_.post(events_.message, text); })
    {
        QObject::connect(&page_, &Page::loadingChanged, &inbox_, [this](const auto& info) { report(info); });
        QObject::connect(&page_, &Page::renderProcessTerminated, &inbox_, [this] { fail(); });
        widget_.setPage(&page_);
        widget_.setContextMenuPolicy(Qt::NoContextMenu);
        widget_.setFocusPolicy(Qt::StrongFocus);
        widget_.setAutoFillBackground(true);
        window_.add(widget_, Window::Level::page);
    }

    ~View() override
    {
        page_.disconnect(&inbox_);
        window_.remove(widget_);
    }

    void load(const QUrl& url, const QList<QSslCertificate>& trusted, Duration longestSilence)
    {
        QObject::connect(&page_, &Page::certificateError, &inbox_, [trusted](QWebEngineCertificateError error) {
            if (trusted.contains(error.certificateChain().value(0)))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });

        // Until it has loaded, the page has no close button, so the wait for it must end by itself.
        silence_.setSingleShot(true);
        silence_.callOnTimeout([this] { fail(); });
        silence_.start(longestSilence);
        QObject::connect(&page_, &Page::loadProgress, &inbox_, [this] {
            if (silence_.isActive())
                silence_.start();
        });
        page_.load(url);
    }

    void runJavaScript(const QString& script, const QUrl& origin) override
    {
        // Checked again inside the page, which may move on while the script is on its way.
        if (const QString expected = originOf(origin); originOf(page_.url()) == expected)
            page_.runJavaScript(QString("if (location.origin === \"%1\") {\n%2\n}").arg(expected, script));
    }

private:
    void report(const QWebEngineLoadingInfo& info)
    {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
            info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
            return;
        silence_.stop();
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            inbox_.post(events_.loaded, info.errorCode());
        else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            inbox_.post(events_.loaded, HttpResponse::ok);
        else
            fail();
    }

    void fail() { inbox_.post(events_.failed); }

    Window& window_;
    Events events_;
    Inbox inbox_;
    QTimer silence_;
    Page page_;
    QWebEngineView widget_;
};

} // namespace

void DesktopWebViews::prepare()
{
    // With OpenGL, Qt would close and reopen the window for the first page, and draw the stage through it ever after.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Linking the engine is enough for Qt to load the OpenGL driver, which doubles start-up time and memory.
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
    if (!profile_)
        profile_ = std::make_unique<QWebEngineProfile>(); // off the record
    auto view = std::make_unique<View>(window_, *profile_, std::move(events));
    view->load(url, trusted_, longestSilence_);
    return view;
}

} // namespace slot
