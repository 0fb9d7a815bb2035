#include "desktop/Desktop.h"

#include "desktop/StageView.h"
#include "stage/PixelBlocks.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QThreadPool>

#include <cstdio>

namespace slot {
namespace {

/// Passes on what Qt says, but for notes that tell nobody anything, or that the client puts in its own words.
void logUnlessKnown(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (DesktopWebViews::isAsTold(context, text) || DesktopAudio::isWithoutServer(text))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

void Desktop::prepare(int cores)
{
    QCoreApplication::setApplicationName("slot-lobby"); // also names the default data directory
    pixelBlocks::boundHeaps();
    // Each thread that draws keeps a heap of its own: a thread a core held more memory than the drawing gained.
    QThreadPool::globalInstance()->setMaxThreadCount(std::min(drawingThreads, cores));
    DesktopWebViews::prepare();
    qInstallMessageHandler(logUnlessKnown);
}

bool Desktop::hasDisplay()
{
    return !std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                qEnvironmentVariableIsEmpty);
}

Desktop::Desktop(const Settings& settings)
    // The system's fonts take milliseconds to list, which the first text to be drawn would wait for.
    : fontsFound_(std::async(std::launch::async, [] { QFontDatabase::families(); })),
      http_(clock_, settings.trusted),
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
