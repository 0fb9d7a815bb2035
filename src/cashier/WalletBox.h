#pragma once

#include "cashier/Services.h"
#include "core/Scope.h"
#include "platform/Dialogs.h"
#include "stage/Clip.h"

namespace slot {

/// The field for the number of a wallet or a card, with its dialog and, where it has one, its country code.
class WalletBox : Pinned {
public:
    WalletBox(Clip& box, const WalletForm& form, Dialogs& dialogs);

    /// What is wrong with the number; empty if nothing is.
    QString error() const;
    QString vallet() const;

private:
    void askNumber();
    void onChoiceCountry();

    Clip& box_;
    Clip& valletInput_;
    const WalletForm& form_;
    Dialogs& dialogs_;
    Handle dialog_;
    Scope scope_;
};

} // namespace slot
