#pragma once

#include "cashier/Payments.h"
#include "cashier/WalletBox.h"

namespace slot {

/// The pay-out page of one service: a number, and the button that sends the whole balance to it.
class PayoutPage : Pinned {
public:
    PayoutPage(AppRoot& root, Clip& tab, const Service& service, WindowCall kassaClose);

private:
    void clickOrder();

    AppRoot& root_;
    const Service& service_;
    WindowCall kassaClose_;
    std::unique_ptr<Clip> mc_;
    WalletBox wallet_;
    Handle submit_;
};

} // namespace slot
