#include "lobby/Footer.h"

namespace slot {

Footer::Footer(AppRoot& root)
    : root_(root),
      menu_(root.clip().add(className, "menu")),
      kassaBtn_(menu_["kassaBtn"]),
      cashier_(root, {.place = Stage::area,
                      .ask = [this](const QString& method) { return switchMode(method); },
                      .covered = [this](bool) { cancelKassaAnim(); },
                      .refused = [this] { root_.closeAPP(); }}),
      scope_(root.clock())
{
    menu_["versionNumber"].setText(root.platform().app.version());
    offerKassa(root.kassaBtn);
    scope_.keep(kassaBtn_.on(Pointer::tap, [this] { onKassaBtn(); }));
    scope_.keep(kassaBtn_.onFrame(kassaBtn_.totalFrames(), [this] { cashier_.kassaOpen(); }));
    scope_.keep(menu_["closeApp"].on(Pointer::tap, [this] { scope_.run(ExitApplication()); }));
}

void Footer::offerKassa(bool offered)
{
    root_.kassaBtn = offered;
    kassaBtn_.setVisible(offered);
    menu_["versionLabel"].setVisible(!offered);
    menu_["versionNumber"].setVisible(!offered);
}

void Footer::onKassaBtn()
{
    if (root_._mode) {
        cashier_.standBy(true); // the window opens once the button has played
        kassaBtn_.play();
    } else
        cashier_.activatedKassaConfirm();
}

Task<ReplyRecord> Footer::switchMode(QString method)
{
    const ReplyRecord reply = co_await root_.server.ask(root_.server.record(method));
    if (reply.ok())
        showCredit(reply.text("balance"));
    co_return reply;
}

Script Footer::ExitApplication()
{
    const bool wanted = co_await confirm(root_.dialogs(), "Закрыть приложение?");
    if (wanted)
        root_.closeAPP();
}

} // namespace slot
