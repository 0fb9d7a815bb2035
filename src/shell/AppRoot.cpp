#include "shell/AppRoot.h"

#include "core/BuildSettings.h"

namespace slot {

AppRoot::AppRoot(Context& shared, const QString& className, const QString& folder)
    : context(shared),
      server(shared.platform, "https://" + shared.servers.gameHost + "/html5/" + folder),
      clip_(shared.stage.root().open(className, className))
{
    platform().app.keepAwake();
    context.mixer.setVolume(1);
}

qint64 AppRoot::getUnixTime() const
{
    return (clock().calendar().toMSecsSinceEpoch() + 500) / 1000;
}

std::unique_ptr<Clip> AppRoot::addLoadingPage(const QString& className) const
{
    auto page = clip().open(className, "loadingApp");
    dressLoadingPage(*page);
    return page;
}

std::unique_ptr<Clip> AppRoot::rehearseLoadingPage(const QString& className) const
{
    auto page = clip().rehearseWhole(className);
    dressLoadingPage(*page);
    return page;
}

void AppRoot::dressLoadingPage(Clip& page) const
{
    const int year = clock().calendar().toLocalTime().date().year();
    page["copiright"].setText(QString::number(year) + ' ' + build::brandLine);
}

Event<int> AppRoot::showStartError(const QString& message) const
{
    return alert(dialogs(), "Ошибка!", message, "ЗАКРЫТЬ");
}

Script AppRoot::failToStart(QString message) const
{
    co_await showStartError(message);
    closeAPP();
    co_await forever();
}

} // namespace slot
