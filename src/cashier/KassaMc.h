#pragma once

#include "cashier/PayinPage.h"
#include "cashier/PayoutPage.h"

#include <variant>

namespace slot {

/// The cashier window: two tabs, each a choice of service pages, and the fast card payment.
/// Its host listens to `backDemo` and `closeKassa`, and destroys it.
class KassaMc : Pinned {
public:
    KassaMc(AppRoot& root, const QRectF& place, Callback kassaClose);

    /// Stand-ins for the window as it opens there, with its first tab and page: see `Clip::rehearse`.
    static std::vector<std::unique_ptr<Clip>> rehearse(const AppRoot& root, const QRectF& place);

    Clip& clip() const { return *mc_; }

private:
    struct Tab;

    static void place(Clip& window, const QRectF& place);
    /// Shows the buttons of the window that lead elsewhere than that tab, and places the tab's page in it.
    static void arrange(Clip& window, Clip& page, const Tab& tab);
    void openTab(const Tab& tab);
    void openService(const Tab& tab, const Service& service);
    void onFastPayment();

    AppRoot& root_;
    std::unique_ptr<Clip> mc_;
    std::shared_ptr<Callback> kassaClose_;
    std::shared_ptr<Callback> rearm_;
    bool fastPaymentArmed_ = true;

    std::unique_ptr<Clip> tab_;
    const Service* service_ = nullptr;
    std::variant<std::monostate, PayinPage, PayoutPage> page_;
    Scope serviceButtons_;
    Scope scope_;
};

} // namespace slot
