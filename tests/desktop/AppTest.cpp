/*
 * Checks behaviour that concerns the whole process: the size of the global thread pool, reports of
 * the program becoming active or inactive, and the launch of a browser. The last test puts a stub
 * launcher on PATH, which records its argument and complains on the error stream.
 */
#include "desktop/Desktop.h"
#include "desktop/DesktopApp.h"
#include "desktop/Waiting.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>

namespace slot {
namespace {

// In a process of its own, since the program is prepared again there, as if on machines of other sizes.
TEST(App, DrawsOnAFewThreadsHoweverManyCoresThereAre)
{
    const auto prepareOn = [](std::initializer_list<int> machines) {
        bool few = true;
        for (const int cores : machines) {
            Desktop::prepare(cores);
            const int threads = QThreadPool::globalInstance()->maxThreadCount();
            std::fprintf(stderr, "%d cores: %d threads\n", cores, threads);
            // One wrong count settles the result, but the loop goes on so that all counts are
            // printed.
            few = few && threads == std::min(cores, Desktop::drawingThreads);
        }
        // The exit code is all that carries the verdict to the parent. _Exit skips destructors and
        // exit handlers of the state copied into this process.
        std::_Exit(few ? 0 : 1);
    };
    EXPECT_EXIT(prepareOn({1, 3, 4, 5, 64}), testing::ExitedWithCode(0), "");
}

TEST(App, TellsOnlyOfRealChangesAfterStartUp)
{
    DesktopApp app;
    std::vector<bool> changes;
    const Handle listening = app.activeChanged.listen([&](bool active) { changes.push_back(active); });
    // The first Active repeats what the app assumes at start and Hidden follows Inactive, so
    // neither is a change.
    for (const auto state :
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive})
        qGuiApp->applicationStateChanged(state);
    EXPECT_THAT(changes, testing::ElementsAre(false, true));
}

TEST(App, HandsTheBrowserItsUrlAsWrittenAndKeepsItOutOfTheLog)
{
    const QTemporaryDir bin;
    QFile launcher(bin.filePath("xdg-open"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\necho \"cannot open $1\" >&2\nprintf %s \"$1\" >\"$0.heard\"\n");
    launcher.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // Must come before the launch, as Linux refuses to execute a file that is open for writing.
    launcher.close();
    const QByteArray usualPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());

    // Holds characters that re-encoding or a shell would alter.
    const QByteArray url = "https://game.test/html5/?q=a+b/c==;$(x)";
    testing::internal::CaptureStderr();
    DesktopApp().openUrl(url);
    QFile heard(bin.filePath("xdg-open.heard"));
    // The stub complains before it writes this file, so the captured output is complete enough to
    // judge once the file has content.
    EXPECT_TRUE(eventually([&] { return heard.size() > 0; }));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::Not(testing::HasSubstr("q=")));
    // Restored before the assertion below, which may leave the test early.
    qputenv("PATH", usualPath);

    ASSERT_TRUE(heard.open(QIODevice::ReadOnly));
    EXPECT_EQ(heard.readAll(), url);
}

} // namespace
} // namespace slot
