// slot-bench frames | hashes [WIDTH HEIGHT] | GAME [WIDTH HEIGHT] FLAGS... | endurance [WIDTH HEIGHT] FLAGS...;
// scripts/bench runs all but hashes.
#include "Bench.h"
#include "desktop/Desktop.h"

#include <QApplication>

using namespace slot;

int main(int argc, char** argv)
{
    Desktop::prepare();
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "frames";
    // The live client reads its art as the real one does, while the application starts.
    std::future<std::unique_ptr<Library>> reading;
    if (what != "frames" && what != "hashes")
        reading = Library::readPacked();
    const QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        arguments.removeAt(1);
    if (what == "hashes") {
        const bool sized = arguments.size() > 2;
        bench::hashFrames(sized ? QSize(arguments[1].toInt(), arguments[2].toInt()) : QSize(1920, 1080));
        return 0;
    }
    // The size of the window, if two numbers follow the game.
    std::optional<QSize> size;
    bool wide = false;
    bool high = false;
    if (arguments.size() > 2)
        size = QSize(arguments[1].toInt(&wide), arguments[2].toInt(&high));
    if (wide && high)
        arguments.remove(1, 2);
    else
        size.reset();
    const Settings settings = readSettings(arguments);

    if (what == "frames")
        bench::measureFrames();
    else if (what == "endurance")
        bench::measureEndurance(settings, std::move(reading), size);
    else
        bench::measureOpening(settings, what, std::move(reading), size);
}
