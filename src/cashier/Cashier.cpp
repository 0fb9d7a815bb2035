#include "cashier/Cashier.h"

namespace slot {

void Cashier::activatedKassaConfirm()
{
    scope_.run(activatedKassa());
}

void Cashier::kassaOpen()
{
    if (kassa_mc)
        return;
    host_.covered(true);
    const Clip& mc = kassa_mc.emplace(root_, host_.place, [this] { kassaClose(); }).clip();
    windowAhead_.clear(); // now that the window has taken their rasters
    overlayAhead_ = root_.clip().rehearse("SwitchMode");
    window_.keep(mc["closeKassa"].on(Pointer::press, [this] { kassaClose(); }));
    window_.keep(mc["backDemo"].on(Pointer::press, [this] { scope_.run(backDemo()); }));
}

void Cashier::kassaClose()
{
    if (!kassa_mc)
        return;
    window_.clear();
    kassa_mc.reset();
    overlayAhead_.reset();
    host_.covered(false);
    standBy(reachable_);
}

void Cashier::standBy(bool reachable)
{
    reachable_ = reachable;
    if (!reachable || kassa_mc)
        windowAhead_.clear();
    else if (windowAhead_.empty())
        windowAhead_ = KassaMc::rehearse(root_, host_.place);
}

Script Cashier::activatedKassa()
{
    // What shows once the player agrees is drawn while the question is read: the overlay, and then the window.
    const std::unique_ptr<Clip> overlay = root_.clip().rehearse("SwitchMode");
    const bool wanted = co_await confirm(
        root_.dialogs(), "Активируйте Кассу",
        "Сейчас Вы играете в DEMO режиме! После активации Кассы Вам станут доступны, выплаты и пополнение счета.\n"
        "Вы всегда сможете вернуться в DEMO режим!\n\n"
        "Включить режим - на реальные деньги?");
    if (!wanted)
        co_return;
    const std::vector<std::unique_ptr<Clip>> window = KassaMc::rehearse(root_, host_.place);
    co_await switchMode(true);
    kassaOpen();
}

Script Cashier::backDemo()
{
    co_await switchMode(false);
    kassaClose();
}

/// Comes back only if the server agrees. Until then the overlay takes every press.
Script Cashier::switchMode(bool realMoney)
{
    overlay_ = root_.clip().open("SwitchMode", "switchMode");
    host_.covered(true);
    co_await wait(2s);

    const QString method = realMoney ? "kassaEnabled" : "kassaDisabled";
    const ReplyRecord reply = co_await host_.ask(method);
    if (!reply.ok()) {
        co_await alert(root_.dialogs(), reply.text("subject"), reply.message(), "ОЗНАКОМЛЕН");
        const Callback refused = host_.refused;
        refused();
        co_return co_await forever();
    }
    root_._mode = realMoney;
    modeChanged.emit();
    overlay_.reset();
}

} // namespace slot
