// slot-bench frames | empty | GAME FLAGS... | lobby FLAGS... | crowded FLAGS... | endurance FLAGS...; scripts/bench
// runs them all.
#include "Bench.h"
#include "desktop/Desktop.h"

#include <QApplication>

using namespace slot;

// Far more games than any lobby lists, as a server that has gone wrong might send.
constexpr int crowdedList = 20'000;

int main(int argc, char** argv)
{
    Desktop::prepare();
    const QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const QString what = arguments.size() > 1 ? arguments.takeAt(1) : "frames";
    const Settings settings = readSettings(arguments);

    if (what == "frames")
        bench::measureFrames();
    else if (what == "empty")
        bench::measureEmptyWindow();
    else if (what == "lobby" || what == "crowded")
        bench::measureLobby(settings, what == "crowded" ? crowdedList : 0);
    else if (what == "endurance")
        bench::measureEndurance(settings);
    else
        bench::measureOpening(settings, what);
}
