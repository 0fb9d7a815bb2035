#include "cashier/WalletBox.h"

#include "stage/Stage.h"

namespace slot {

WalletBox::WalletBox(Clip& box, const WalletForm& form, Dialogs& dialogs)
    : box_(box), valletInput_(box["valletInput"]), form_(form), dialogs_(dialogs), scope_(box.stage().clock())
{
    scope_.keep(valletInput_.on(Pointer::press, [this] { askNumber(); }));
    if (form.hasCountryCode)
        for (const char* name : {"countryBtn", "countryTxt"})
            scope_.keep(box[name].on(Pointer::press, [this] { onChoiceCountry(); }));
}

QString WalletBox::error() const
{
    const QString& number = valletInput_.text();
    if (number.isEmpty() || number == form_.placeholder)
        return form_.whenEmpty;
    if (number.size() < form_.shortest || number.size() > form_.longest)
        return form_.whenWrong;
    return {};
}

QString WalletBox::vallet() const
{
    return (form_.hasCountryCode ? box_["countryTxt"].text() : QString()) + valletInput_.text();
}

void WalletBox::askNumber()
{
    dialog_ =
        dialogs_.textInput({.title = form_.title, .message = form_.line, .name = form_.field, .prompt = form_.prompt},
                           [this](const QString& text) { valletInput_.setText(text); });
}

void WalletBox::onChoiceCountry()
{
    const QStringList codes{"+7", "+38", "+37", "+39", "+49", "+48", "+99"};
    dialog_ = dialogs_.choice("Код страны", codes,
                              [this, codes](int item) { box_["countryTxt"].setText(codes.value(item)); });
}

} // namespace slot
