/*
 * Checks how class names lead to designs and how faults in assets are reported, on small folders
 * written by Art and on the packed assets. Some tests call the library directly; the others run
 * the asset-sheet program as a separate process and judge its exit code, its error output and the
 * picture it writes.
 */
#include "stage/Library.h"

#include "core/Clock.h"
#include "stage/Art.h"
#include "stage/Stage.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::HasSubstr;

struct Outcome {
    int exitCode;
    std::string errors;
};

Outcome assetSheet(const Art& art, const QStringList& arguments)
{
    QProcess tool;
    // The program is looked for beside the test's own executable, so both must be built into the
    // same directory.
    tool.start(QCoreApplication::applicationDirPath() + "/asset-sheet",
               QStringList{"--assets", art.root()} + arguments);
    // With -1 there is no time limit. The exit code and the complete error output are there only
    // once the process has ended.
    tool.waitForFinished(-1);
    return {tool.exitCode(), tool.readAllStandardError().toStdString()};
}

// A design that is forgotten lasts as long as a clip made of it, and is made again when it is asked for.
TEST(Library, AForgottenDesignLastsAsLongAsItsClipsAndIsMadeAgain)
{
    const Art art(R"(<clip class="Yard"><picture src="art#red"/><text box="0 0 9 9">x</text></clip>)");
    Library library(art.root());
    VirtualClock clock;
    Stage stage(clock, library);
    std::unique_ptr<Clip> yard = stage.root().open("Yard", "yard");
    // A weak pointer, since a shared one would itself keep the design alive and spoil both checks
    // of expired.
    const std::weak_ptr<const Blueprint> design = library.blueprint("Yard");
    library.forget({"Yard"});
    library.settle();
    ASSERT_FALSE(design.expired()) << "the clip's";
    // The lock holds the old design during the comparison, so a new one cannot turn up at the same
    // address and look equal.
    EXPECT_NE(library.blueprint("Yard"), design.lock());
    // The clip was the last owner; the design made anew just above belongs to others and does not
    // count here.
    yard.reset();
    EXPECT_TRUE(design.expired());
}

TEST(Library, AClassNameIsNeverAPath)
{
    const Art art(R"(<clip class="Yard"/>)");
    Library library(art.root());
    // The plain name is known, so the refusals below are due to the form of the name and not to a
    // missing class.
    EXPECT_TRUE(library.has("Yard"));
    for (const QString& name : QStringList{"yard/Yard", "./Yard", "../yard/Yard", "yard/clips", "yard/clips.xml",
                                           "yard/art#red", art.root() + "/yard/clips.xml"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(library.has(name));
        EXPECT_THROW(library.blueprint(name), AssetError);
    }

    const Library packed(Library::packed());
    // The same for sounds: the bare name has samples, while a path or an ending makes it unknown.
    EXPECT_FALSE(Library::sound("KamniHidden").samples.isEmpty());
    for (const char* name : {"../sounds/KamniHidden", "KamniHidden.pcm", ":/assets/sounds/KamniHidden.pcm"})
        EXPECT_THROW(Library::sound(name), AssetError) << name;
}

TEST(Library, ABrokenClipIsReportedWithItsFileLineAndReason)
{
    const std::vector<std::pair<QByteArray, std::string>> cases{
        {R"(<clip class="A"><group></clip>)", "Opening and ending tag mismatch."},
        {R"(<clip class="A"/><clip class="A"/>)", "A is also defined in yard/clips.xml"},
        {R"(<group class="A"/>)", "only a <clip> with a class stands at the top level"},
        {R"(<clip class="A" base="B"/>)", "no class B"},
        {R"(<clip class="A"><clip base="A"/></clip>)", "A is its own base"},
        {R"(<clip class="A"><set name="leg" x="1"/></clip>)", "nothing is named leg"},
        {R"(<clip class="A" x="wide"/>)", R"("wide" is not a number)"},
        {R"(<clip class="A" hit="0 0 9"/>)", R"("0 0 9" is not 4 numbers)"},
        {R"(<clip class="A" colour="red"/>)", R"(<clip> cannot have colour="red")"},
        {R"(<clip class="A" on="3-2"/>)", R"(<clip> cannot have on="3-2")"},
        {R"(<clip class="A" slider="1 9 0 1"/>)", R"(<clip> cannot have slider="1 9 0 1")"},
        {R"(<clip class="A"><text/></clip>)", "a text needs a box"},
        {R"(<clip class="A"><key frame="2"/></clip>)", "the key lies beyond the clip's last frame"},
        {R"(<clip class="A"><key frame="1">leg x=1</key></clip>)", "nothing is named leg"},
        {R"(<clip class="A" frames="3"><key frame="3"/><key frame="2"/></clip>)",
         "keys go in the order of their frames"},
    };
    for (const auto& [clips, reason] : cases) {
        const Art art(clips);
        Library library(art.root());
        // Some faults are listed by problems, others come up only when the design of A is built.
        // If neither finds one, the report stays empty and the comparison fails.
        std::string report = library.problems().join('\n').toStdString();
        try {
            if (report.empty())
                library.blueprint("A");
        } catch (const AssetError& error) {
            report = error.what();
        }
        EXPECT_EQ(report, "yard/clips.xml:2: " + reason);
    }
}

TEST(AssetSheet, TheCheckFailsAndListsEveryFaultWithItsFile)
{
    const Art art(
        R"(<clip class="A"><picture src="art#blue"/></clip>
                     <clip class="B"><picture src="gone#red"/></clip>
                     <clip class="C" x="wide"/>
                     <clip class="D"><text box="0 0 9 9" font="Nowhere Sans"/></clip>)",
        R"svg(<clipPath id="twice"/><radialGradient id="twice"/><g id="odd"><path d="M0 0h9v9" fill="url(#lost)"/></g>)svg");
    const Outcome outcome = assetSheet(art, {"--check"});
    EXPECT_EQ(outcome.exitCode, 1);
    for (const char* line : {"yard/art.svg: no picture blue", "yard/gone.svg: cannot be read",
                             R"(yard/clips.xml:4: "wide" is not a number)", "D: no font Nowhere Sans",
                             "yard/art.svg: line 1: <clipPath> is not drawn", "a radialGradient needs its r",
                             "a second twice", "nothing has the id lost", "Could not resolve property"})
        EXPECT_THAT(outcome.errors, HasSubstr(line));
}

TEST(AssetSheet, DrawsEveryFrameOfTheNamedClass)
{
    const Art art(R"(<clip class="Blink" size="100 100" frames="4"><picture src="art#red" on="1,3-4"/></clip>)");
    const QString sheet = art.root() + "/sheet.png";
    const Outcome outcome = assetSheet(art, {"Blink", "-o", sheet});
    // Without success there may be no picture to read, so the test stops here and shows what the
    // program wrote.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;

    const QImage image(sheet);
    std::vector<bool> red;
    // Frames are 100 wide and stand 108 apart, so the middles lie at 58, 166, 274 and 382. The
    // loop runs on to the edge of the sheet, so a fifth frame would add an element and fail the
    // match.
    for (int x = 58; x < image.width(); x += 108)
        red.push_back(image.pixelColor(x, image.height() / 2) == Qt::red);
    // The picture is on in frames 1, 3 and 4, which leaves only the second without red.
    EXPECT_THAT(red, testing::ElementsAre(true, false, true, true));
}

} // namespace
} // namespace slot::test
