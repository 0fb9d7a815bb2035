#pragma once

#include "core/Handle.h"

#include <QUrl>

#include <memory>

namespace slot {

/// A web page over the whole window. Destroying it closes it, also from inside one of its events.
class WebView : Pinned {
public:
    /// They come later, never from inside a call.
    struct Events {
        std::function<void(int httpStatus)> loaded;
        Callback failed;
        std::function<void(const QString&)> message;
    };

    virtual ~WebView() = default;

    /// Runs the script only if the page is, at that moment, of the same origin as `origin`.
    virtual void runJavaScript(const QString& script, const QUrl& origin) = 0;
};

class WebViews : Pinned {
public:
    virtual ~WebViews() = default;
    virtual std::unique_ptr<WebView> open(const QUrl& url, WebView::Events events) = 0;
};

} // namespace slot
