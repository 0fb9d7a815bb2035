#include "cashier/PayoutPage.h"

namespace slot {

PayoutPage::PayoutPage(AppRoot& root, Clip& tab, const Service& service, WindowCall kassaClose)
    : root_(root),
      service_(service),
      kassaClose_(std::move(kassaClose)),
      mc_(tab.open(service.page, service.name)),
      wallet_((*mc_)["kassaInput"], *service.wallet, root.dialogs()),
      submit_((*mc_)["submit"].on(Pointer::press, [this] { clickOrder(); }))
{
}

void PayoutPage::clickOrder()
{
    if (showErrors(root_, {wallet_.error()}))
        return;
    payOut(root_, root_.server.record("payOut").with("vallet", wallet_.vallet()).with("pstype", service_.pstype),
           service_.answerDelay, kassaClose_);
}

} // namespace slot
