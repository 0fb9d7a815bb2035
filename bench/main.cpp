// slot-bench frames | GAME FLAGS... | endurance FLAGS...; scripts/bench runs them all.
#include "Bench.h"
#include "desktop/Desktop.h"

#include <QApplication>

using namespace slot;

int main(int argc, char** argv)
{
    Desktop::prepare();
    const QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const QString what = arguments.size() > 1 ? arguments.takeAt(1) : "frames";
    const Settings settings = readSettings(arguments);

    if (what == "frames")
        bench::measureFrames();
    else if (what == "endurance")
        bench::measureEndurance(settings);
    else
        bench::measureOpening(settings, what);
}
