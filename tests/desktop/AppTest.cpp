#include "desktop/DesktopApp.h"
#include "desktop/Waiting.h"

#include <QGuiApplication>

namespace slot {
namespace {

TEST(App, TellsOnlyOfRealChangesAfterStartUp)
{
    DesktopApp app;
    std::vector<bool> changes;
    const Handle listening = app.activeChanged.listen([&](bool active) { changes.push_back(active); });
    for (const auto state :
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive})
        qGuiApp->applicationStateChanged(state);
    EXPECT_THAT(changes, testing::ElementsAre(false, true));
}

} // namespace
} // namespace slot
