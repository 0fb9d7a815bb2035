#pragma once

#include "core/Clock.h"
#include "core/Random.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/Socket.h"
#include "platform/Storage.h"
#include "platform/WebView.h"

namespace slot {

/// Time, chance and the outside world. It outlives everything that is built on it.
struct Platform {
    Clock& clock;
    Random& random;
    Http& http;
    Sockets& sockets;
    Storage& storage;
    Secrets& secrets;
    Dialogs& dialogs;
    WebViews& webViews;
    Audio& audio;
    App& app;
};

/// Where the servers are: each a HOST or HOST:PORT.
struct Servers {
    QString gameHost;
    QString pushHost;
    bool pushTls = false;
};

} // namespace slot
