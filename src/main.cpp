#include "desktop/Desktop.h"
#include "lobby/LobbyApp.h"
#include "stage/AssetError.h"

#include <QApplication>

using namespace slot;

int main(int argc, char** argv)
try {
    Desktop::prepare();
    if (!Desktop::hasDisplay()) {
        const QCoreApplication application(argc, argv);
        readSettings(QCoreApplication::arguments()); // answers `--help` and bad flags
        qCritical("slot-lobby: There is no display.");
        return 1;
    }

    // The art is read while the application connects to the display and the platform is built.
    std::future<std::unique_ptr<Library>> reading = Library::readPacked();
    const QApplication application(argc, argv);
    const Settings settings = readSettings(QApplication::arguments());
    Desktop desktop(settings);
    const Handle silent =
        desktop.silent().listen([] { qInfo("slot-lobby: There is no sound device; the games play silent."); });
    const std::unique_ptr<Library> library = reading.get();
    Context context(desktop.platform(), *library, settings.servers);
    const LobbyApp lobby(context);
    const Handle window = desktop.show(context.stage);
    return QApplication::exec();
} catch (const AssetError& error) {
    qCritical("slot-lobby: %s", error.what());
    return 1;
}
