#include "desktop/Desktop.h"

#include "desktop/StageView.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace slot {

void Desktop::prepare()
{
    QCoreApplication::setApplicationName("slot-lobby"); // also names the default data directory
    // Each thread that draws keeps a heap of its own: a thread a core held more memory than the drawing gained.
    QThreadPool::globalInstance()->setMaxThreadCount(std::min(drawingThreads, QThread::idealThreadCount()));
    DesktopWebViews::prepare();
}

bool Desktop::hasDisplay()
{
    return !std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                qEnvironmentVariableIsEmpty);
}

Desktop::Desktop(const Settings& settings)
    : http_(clock_, settings.trusted),
      sockets_(settings.trusted),
      storage_(settings.dataDir),
      secrets_(settings.dataDir),
      webViews_(window_, settings.trusted)
{
    // The first request must wait for a TLS handshake; begun now, it is made while the first screen is drawn.
    http_.connectAhead(settings.servers.gameHost);
}

Handle Desktop::show(Stage& stage)
{
    const auto view = std::make_shared<StageView>(stage);
    window_.add(*view, Window::Level::stage);
    window_.show();
    return Handle([this, view] {
        window_.hide();
        window_.remove(*view);
    });
}

} // namespace slot
