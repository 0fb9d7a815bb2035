/*
 * Command line tool that either checks the assets or draws named classes into a picture file.
 * `main` sets up Qt and the flags, `run` does the work, and what goes wrong is written to stderr
 * through `fail`. The exit status tells a script whether it worked.
 */
#include "Check.h"
#include "Sheet.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <iostream>

using namespace slot;

namespace {

// Returns the failing status, so that a caller can report and leave in one statement.
int fail(const QString& message)
{
    std::cerr << message.toStdString() << '\n';
    return EXIT_FAILURE;
}

int run(const QCommandLineParser& flags)
{
    // The library and the check get the same root, so the SVG files scanned are from the folder
    // the library was given.
    const QString root = flags.isSet("assets") ? flags.value("assets") : Library::packed();
    Library library(root);
    if (flags.isSet("check")) {
        const QStringList problems = checkAssets(library, root);
        return problems.isEmpty() ? EXIT_SUCCESS : fail(problems.join('\n'));
    }
    // The status is ignored on purpose here: problems are printed, and drawing goes on.
    for (const QString& problem : library.problems())
        fail(problem);
    if (flags.positionalArguments().isEmpty() || !flags.isSet("output"))
        return fail("Name the classes to draw, and the picture to write with -o.");

    // Text that is not a number reads as 0 and is raised to 0.1, while 20 is cut to 8.
    SheetOptions options{.pose = flags.value("pose"),
                         .step = flags.value("step"),
                         .frames = parseRanges(flags.value("frames")),
                         .scale = std::clamp(flags.value("scale").toDouble(), 0.1, 8.0)};
    // "0 0 32 16" is a crop 32 wide and 16 high. Without exactly four parts there is no crop; a
    // missing flag gives one empty part.
    if (const QStringList crop = flags.value("crop").split(' '); crop.size() == 4)
        options.crop = QRectF(crop[0].toDouble(), crop[1].toDouble(), crop[2].toDouble(), crop[3].toDouble());

    if (!drawSheet(library, flags.positionalArguments(), options).save(flags.value("output")))
        return fail("Cannot write " + flags.value("output"));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which chooses its platform plugin as it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);

    QCommandLineParser flags;
    flags.setApplicationDescription("Draws every frame of the named assets into a picture.");
    flags.addHelpOption();
    flags.addPositionalArgument("NAME", "The classes to draw.", "NAME...");
    flags.addOptions({
        {{"o", "output"}, "The picture to write.", "OUT.png"},
        {"assets", "Reads the sources in this folder, not the build's pack.", "DIR"},
        {"check", "Draws nothing, and lists every broken asset."},
        {"step", "Steps through this child's frames, not the class's own.", "CHILD"},
        {"frames", "Only these frames, as in 1,4-8.", "LIST"},
        {"pose", "Poses the children first, in the words of a key.", "POSE"},
        {"crop", "Only this part.", "\"X Y W H\""},
        {"scale", "Magnifies.", "FACTOR", "1"},
    });
    // Prints and exits by itself on --help or an unknown option.
    flags.process(application);

    try {
        return run(flags);
    } catch (const AssetError& error) {
        return fail(error.what());
    }
}
