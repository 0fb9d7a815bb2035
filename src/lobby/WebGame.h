#pragma once

#include "shell/AppRoot.h"

namespace slot {

/// The games that are pages of the game server. One is open at a time.
class WebGame : Pinned {
public:
    explicit WebGame(const AppRoot& root) : root_(root) {}

    void startWebView(const QString& name);

private:
    void webView_complete(int httpStatus);
    void webView_message(const QString& text);
    void removeWebView() { webView_.reset(); }

    const AppRoot& root_;
    std::unique_ptr<WebView> webView_;
};

} // namespace slot
