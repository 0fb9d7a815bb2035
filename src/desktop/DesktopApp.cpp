#include "desktop/DesktopApp.h"

#include "core/BuildSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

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
    // When it finds no browser, Qt logs the URL, and that of a payment is not for a log.
    const QtMessageHandler log = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool opened = QDesktopServices::openUrl(QUrl(url));
    qInstallMessageHandler(log);
    if (!opened)
        qWarning("No browser could be opened.");
}

void DesktopApp::exit(int code)
{
    // Later, as it would be lost before the event loop has started.
    QTimer::singleShot(0, &context_, [code] { QCoreApplication::exit(code); });
}

} // namespace slot
