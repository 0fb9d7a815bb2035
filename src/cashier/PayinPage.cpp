#include "cashier/PayinPage.h"

#include "cashier/Payments.h"

#include <QRegularExpression>

namespace slot {

PayinPage::PayinPage(AppRoot& root, Clip& tab, const Service& service)
    : root_(root),
      service_(service),
      mc_(tab.open(service.page, service.name)),
      summapayin_((*mc_)["kassaInputSumm.summapayin"]),
      slider_((*mc_)["kassaInputSumm.summaSlider_mc.summaSlider"], [this](double sum) { summapayin_.setNumber(sum); }),
      scope_(root.clock())
{
    Clip& mc = *mc_;
    if (service.wallet)
        wallet_.emplace(mc["kassaInputQiwi"], *service.wallet, root.dialogs());
    for (const int preset : {1000, 2500, 5000, 10000, 14500})
        scope_.keep(mc.at("kassaInputSumm.summa", preset).on(Pointer::press, [this, preset] {
            summapayin_.setNumber(preset);
        }));
    scope_.keep(summapayin_.on(Pointer::press, [this] { summaInput(); }));
    scope_.keep(mc["submit"].on(Pointer::press, [this] { clickOrder(); }));
}

void PayinPage::summaInput()
{
    const Context& limits = root_.context;
    const Dialogs::TextInput input{
        .title = "СУММА ПОПОЛНЕНИЯ",
        .message = QString(" Укажите сумму от %1 до %2 RUB").arg(limits.kassaMinPay).arg(limits.kassaMaxPay),
        .name = "summaPayin",
        .text = summapayin_.text(),
        .prompt = summapayin_.text()};
    dialog_ = root_.dialogs().textInput(input, [this](const QString& text) { summapayin_.setText(text); });
}

QString PayinPage::amountError() const
{
    static const QRegularExpression plainDecimal(R"(\A[0-9]+(\.[0-9]+)?\z)");
    if (!plainDecimal.match(summapayin_.text()).hasMatch())
        return "Укажите сумму депозита";

    const double amount = summapayin_.text().toDouble();
    if (amount < root_.context.kassaMinPay)
        return QString("Минимальная сумма депозита %1 RUB").arg(root_.context.kassaMinPay);
    if (amount > root_.context.kassaMaxPay)
        return QString("Максимальная сумма депозита %1 RUB").arg(root_.context.kassaMaxPay);
    return {};
}

void PayinPage::clickOrder()
{
    if (showErrors(root_, {wallet_ ? wallet_->error() : QString(), amountError()}))
        return;
    const RequestRecord request =
        root_.server.record("payIn").with("deposit", summapayin_.text()).with("pstype", service_.pstype);
    payIn(root_, wallet_ ? request.with("vallet", wallet_->vallet()) : request);
}

} // namespace slot
