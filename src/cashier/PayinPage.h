#pragma once

#include "cashier/WalletBox.h"
#include "shell/AppRoot.h"
#include "stage/Slider.h"

namespace slot {

/// The pay-in page of one service: an amount from a preset, the slider or a dialog, and the button that sends it.
class PayinPage : Pinned {
public:
    PayinPage(AppRoot& root, Clip& tab, const Service& service);

private:
    void summaInput();
    QString amountError() const;
    void clickOrder();

    AppRoot& root_;
    const Service& service_;
    std::unique_ptr<Clip> mc_;
    Clip& summapayin_;
    Slider slider_;
    std::optional<WalletBox> wallet_;
    Handle dialog_;
    Scope scope_;
};

} // namespace slot
