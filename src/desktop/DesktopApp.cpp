#include "desktop/DesktopApp.h"

#include "core/BuildSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

namespace slot {

DesktopApp::DesktopApp()
{
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context_, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (std::exchange(active_, active) != active)
            activeChanged.emit(active);
    });
}

QString DesktopApp::version() const
{
    return build::version;
}

std::optional<Device> DesktopApp::device() const
{
    QFile product("/sys/class/dmi/id/product_name");
    const QString model = product.open(QIODevice::ReadOnly) ? QString::fromUtf8(product.readAll()).trimmed() : "";
    return Device{model.isEmpty() ? QSysInfo::currentCpuArchitecture() : model, QSysInfo::prettyProductName()};
}

void DesktopApp::keepAwake()
{
    if (std::exchange(keptAwake_, true))
        return;
    // It holds until the program leaves the bus, so the answer is of no use.
    constexpr auto screenSaver = "org.freedesktop.ScreenSaver";
    auto inhibit = QDBusMessage::createMethodCall(screenSaver, "/org/freedesktop/ScreenSaver", screenSaver, "Inhibit");
    inhibit << QCoreApplication::applicationName() << QString("Идёт игра");
    QDBusConnection::sessionBus().send(inhibit);
}

void DesktopApp::openUrl(const QString& url)
{
    // Qt's own opener lets the launcher's complaints through, and they quote the URL. That of a payment is not for a
    // log.
    QProcess launcher;
    launcher.setProgram("xdg-open");
    launcher.setArguments({url});
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.setStandardErrorFile(QProcess::nullDevice());
    if (!launcher.startDetached())
        qWarning("No browser could be opened.");
}

void DesktopApp::exit(int code)
{
    // Later, as it would be lost before the event loop has started.
    QTimer::singleShot(0, &context_, [code] { QCoreApplication::exit(code); });
}

} // namespace slot
