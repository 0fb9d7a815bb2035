// slot-bench frames | hashes [WIDTH HEIGHT] | GAME FLAGS... | endurance FLAGS...; scripts/bench runs all but hashes.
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
    if (what == "hashes") {
        const bool sized = arguments.size() > 2;
        bench::hashFrames(sized ? QSize(arguments[1].toInt(), arguments[2].toInt()) : QSize(1920, 1080));
        return 0;
    }
    const Settings settings = readSettings(arguments);

    if (what == "frames")
        bench::measureFrames();
    else if (what == "endurance")
        bench::measureEndurance(settings);
    else
        bench::measureOpening(settings, what);
}
