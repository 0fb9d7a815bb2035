#pragma once

#include "desktop/DesktopApp.h"
#include "desktop/DesktopAudio.h"
#include "desktop/DesktopDialogs.h"
#include "desktop/DesktopHttp.h"
#include "desktop/DesktopSockets.h"
#include "desktop/DesktopStorage.h"
#include "desktop/DesktopWebViews.h"
#include "desktop/Keyring.h"
#include "desktop/RealClock.h"
#include "desktop/Settings.h"
#include "desktop/Window.h"

#include <QThread>

#include <future>

namespace slot {

class Stage;

/// The platform on Qt, and the window. It lives inside the lifetime of the QApplication.
class Desktop : Pinned {
public:
    /// The most threads that make pixels at a time.
    static constexpr int drawingThreads = 4;

    /// Must precede the QApplication. A test may tell it of other cores than the machine's.
    static void prepare(int cores = QThread::idealThreadCount());
    /// Without one, making the QApplication aborts the program.
    static bool hasDisplay();

    explicit Desktop(const Settings& settings);

    Platform& platform() { return platform_; }
    /// Once, when a sound finds no device to play on.
    Signal<>& silent() { return audio_.silent; }

    /// Opens the window on the stage. The handle must be dropped before the stage is destroyed.
    Handle show(Stage& stage);

private:
    /// First, so that the fonts are found while the rest is made.
    std::future<void> fontsFound_;
    Window window_;
    RealClock clock_;
    SecureRandom random_;
    DesktopHttp http_;
    DesktopSockets sockets_;
    DesktopStorage storage_;
    Keyring secrets_;
    DesktopDialogs dialogs_{window_};
    DesktopWebViews webViews_;
    DesktopAudio audio_;
    DesktopApp app_;
    Platform platform_{clock_, random_, http_, sockets_, storage_, secrets_, dialogs_, webViews_, audio_, app_};
};

} // namespace slot
