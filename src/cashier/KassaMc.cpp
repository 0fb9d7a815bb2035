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
    KassaMc::place(clip(), place);
    scope_.keep(clip()["btnPagePayin"].on(Pointer::press, [this] { openTab(Tab::pagePayin); }));
    scope_.keep(clip()["btnPagePayout"].on(Pointer::press, [this] { openTab(Tab::pagePayout); }));
    scope_.keep(clip()["visaFastPayment"].on(Pointer::press, [this] { onFastPayment(); }));
    openTab(Tab::pagePayin);
}

std::vector<std::unique_ptr<Clip>> KassaMc::rehearse(const AppRoot& root, const QRectF& place)
{
    const Tab& tab = Tab::pagePayin;
    std::vector<std::unique_ptr<Clip>> standIns;
    Clip& window = *standIns.emplace_back(root.clip().rehearse("KassaMc"));
    KassaMc::place(window, place);
    Clip& page = *standIns.emplace_back(window.rehearse(tab.page));
    arrange(window, page, tab);
    standIns.push_back(page.rehearse(tab.choices.front().service->page));
    return standIns;
}

void KassaMc::place(Clip& window, const QRectF& place)
{
    window.moveTo(place.topLeft());
    window.setSize(place.size());
}

void KassaMc::arrange(Clip& window, Clip& page, const Tab& tab)
{
    window["btnPagePayin"].setVisible(!tab.paysIn);
    window["btnPagePayout"].setVisible(tab.paysIn);
    window["visaFastPayment"].setVisible(tab.paysIn);
    page.moveTo({20, 130});
}

void KassaMc::openTab(const Tab& tab)
{
    page_.emplace<std::monostate>();
    serviceButtons_.clear();
    tab_ = clip().open(tab.page, tab.name);
    arrange(clip(), *tab_, tab);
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
