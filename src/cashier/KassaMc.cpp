#include "cashier/KassaMc.h"

namespace slot {

struct KassaMc::Tab {
    struct Choice {
        const char* button;
        const Service* service;
    };

    const char* page;
    const char* name;
    bool paysIn;
    std::array<Choice, 2> choices; ///< the first is shown first

    static const Tab pagePayin;
    static const Tab pagePayout;
};

const KassaMc::Tab KassaMc::Tab::pagePayin{
    "pagePayin", "PayinPage", true, {{{"visa", &pageVisaPayin}, {"yandex", &pageYandexPayin}}}};
const KassaMc::Tab KassaMc::Tab::pagePayout{
    "pagePayout", "PayoutPage", false, {{{"yandex", &pageYandexPayout}, {"plasticCard", &plasticCardPayout}}}};

KassaMc::KassaMc(AppRoot& root, const QRectF& place, Callback kassaClose)
    : root_(root),
      mc_(root.clip().open("KassaMc", "kassa")),
      kassaClose_(std::make_shared<Callback>(std::move(kassaClose))),
      rearm_(std::make_shared<Callback>([this] { fastPaymentArmed_ = true; })),
      serviceButtons_(root.clock()),
      scope_(root.clock())
{
    clip().moveTo(place.topLeft());
    clip().setSize(place.size());
    scope_.keep(clip()["btnPagePayin"].on(Pointer::press, [this] { openTab(Tab::pagePayin); }));
    scope_.keep(clip()["btnPagePayout"].on(Pointer::press, [this] { openTab(Tab::pagePayout); }));
    scope_.keep(clip()["visaFastPayment"].on(Pointer::press, [this] { onFastPayment(); }));
    openTab(Tab::pagePayin);
}

void KassaMc::openTab(const Tab& tab)
{
    clip()["btnPagePayin"].setVisible(!tab.paysIn);
    clip()["btnPagePayout"].setVisible(tab.paysIn);
    clip()["visaFastPayment"].setVisible(tab.paysIn);

    page_.emplace<std::monostate>();
    serviceButtons_.clear();
    tab_ = clip().open(tab.page, tab.name);
    tab_->moveTo({20, 130});
    for (const Tab::Choice& choice : tab.choices)
        serviceButtons_.keep((*tab_)[choice.button].on(Pointer::press, [this, &tab, &choice] {
            if (choice.service != service_)
                openService(tab, *choice.service);
        }));
    openService(tab, *tab.choices.front().service);
}

void KassaMc::openService(const Tab& tab, const Service& service)
{
    service_ = &service;
    if (tab.paysIn)
        page_.emplace<PayinPage>(root_, *tab_, service);
    else
        page_.emplace<PayoutPage>(root_, *tab_, service, kassaClose_);
}

void KassaMc::onFastPayment()
{
    if (std::exchange(fastPaymentArmed_, false))
        payIn(root_, root_.server.record("payIn").with("deposit", 1000).with("pstype", "visa"), rearm_);
}

} // namespace slot
