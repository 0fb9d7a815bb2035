#pragma once

#include "cashier/Cashier.h"

namespace slot {

/// The bar below the list: the counts and sums, the way into the cashier, and the way out of the application.
class Footer : Pinned {
public:
    static constexpr auto className = "MenuFooter";

    explicit Footer(AppRoot& root);

    void showCountgame(int count) { menu_["countgame"].setText(QString::number(count) + " IN 1"); }
    void showCredit(const QString& credit) { menu_["credit"].setText(credit); }
    void showJackpot(const QString& jackpot) { menu_["jackpot"].setText(jackpot); }
    /// The cashier's button, or the version in its place.
    void offerKassa(bool offered);
    /// Takes back a tap whose animation has not opened the cashier yet.
    void cancelKassaAnim()
    {
        kassaBtn_.gotoAndStop(1);
        cashier_.standBy(false);
    }

private:
    void onKassaBtn();
    Task<ReplyRecord> switchMode(QString method);
    Script ExitApplication();

    AppRoot& root_;
    Clip& menu_;
    Clip& kassaBtn_;
    Cashier cashier_;
    Scope scope_;
};

} // namespace slot
