#include "shell/InternetMonitor.h"

namespace slot {

InternetMonitor::InternetMonitor(Platform& platform, QUrl gameUrl)
    : http_(platform.http),
      urlRequest_{.method = HttpRequest::Method::head, .url = std::move(gameUrl)},
      waiting_(platform.dialogs),
      probes_(platform.clock)
{
}

Script InternetMonitor::checkInternet()
{
    probe();
    probes_.every(5s, [this] {
        showWaiting();
        probe();
    });
    co_await next(success_);
    probes_.clear();
    waiting_.closeProgress();
}

void InternetMonitor::probe()
{
    probes_.keep(http_.send(urlRequest_, [this](const HttpResponse& response) {
        constexpr int firstServerError = 500;
        if (response.status > 0 && response.status < firstServerError)
            success_.emit();
        else
            showWaiting();
    }));
}

void InternetMonitor::showWaiting()
{
    if (!waiting_.isOpen())
        waiting_.showProgress("Проверьте Интернет!", "Ожидание подключения...");
}

} // namespace slot
