#pragma once

#include "core/Scope.h"
#include "platform/Platform.h"
#include "shell/Alerts.h"

namespace slot {

/// One network check: probes the game server until it answers, behind a dialog for as long as it does not.
class InternetMonitor : Pinned {
public:
    InternetMonitor(Platform& platform, QUrl gameUrl);

    Script checkInternet();

private:
    void probe();
    void showWaiting();

    Http& http_;
    HttpRequest urlRequest_;
    ProgressDialog waiting_;
    Signal<> success_;
    Scope probes_;
};

} // namespace slot
