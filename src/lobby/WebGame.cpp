#include "lobby/WebGame.h"

#include "shell/envelope/Envelope.h"

namespace slot {
namespace {

/// A JavaScript string that no content can break out of.
QString quoted(const QString& text)
{
    QString literal = "'";
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < ' ' || code > '~' || code == '\'' || code == '\\')
            literal += QString::asprintf("\\u%04x", code);
        else
            literal += character;
    }
    return literal + "'";
}

} // namespace

void WebGame::startWebView(const QString& name)
{
    if (webView_)
        return;
    const QUrl url = root_.server.gameUrl + name + "/index.html?rnd=" + QString::number(root_.getUnixTime());
    webView_ = root_.platform().webViews.open(url, {.loaded = [this](int status) { webView_complete(status); },
                                                    .failed = [this] { removeWebView(); },
                                                    .message = [this](const QString& text) { webView_message(text); }});
}

void WebGame::webView_complete(int httpStatus)
{
    if (httpStatus != HttpResponse::ok)
        return removeWebView();
    const ServerLink& server = root_.server;
    webView_->runJavaScript("setAutentification(" + quoted(server.login) + ", " + quoted(server.passw) + ')',
                            server.gameUrl);
}

void WebGame::webView_message(const QString& text)
{
    if (json_encode(text).value_or(QJsonObject())["type"] == "closeGame")
        removeWebView();
}

} // namespace slot
