#include "desktop/Desktop.h"
#include "lobby/LobbyApp.h"
#include "stage/AssetError.h"

#include <QApplication>

using namespace slot;

int main(int argc, char** argv)
try {
    Desktop::prepare();
    // Read before the application is made, which needs a display; `--help` does not.
    const Settings settings = readSettings(QStringList(argv, argv + argc));
    const QApplication application(argc, argv);

    Desktop desktop(settings);
    Library library(Library::packed());
    Context context(desktop.platform(), library, settings.servers);
    const LobbyApp lobby(context);
    const Handle window = desktop.show(context.stage);
    return QApplication::exec();
} catch (const AssetError& error) {
    qCritical("slot-lobby: %s", error.what());
    return 1;
}
