#pragma once

#include "core/Script.h"
#include "platform/Dialogs.h"

namespace slot {

/// An alert with one button or two; gives the index of the one pressed. It closes if its script ends first.
Event<int> alert(Dialogs& dialogs, const QString& title, const QString& message, const QString& button = "OK",
                 const QString& secondButton = {});

/// Asks "НЕТ" or "ДА".
Task<bool> confirm(Dialogs& dialogs, QString title, QString message = {});

/// A progress dialog that is closed by whoever opened it: at the latest, when it goes out of scope.
class ProgressDialog {
public:
    explicit ProgressDialog(Dialogs& dialogs) : dialogs_(dialogs) {}

    /// Takes the place of the one shown before.
    void showProgress(const QString& title = "Загрузка...", const QString& message = "Подождите...");
    void closeProgress() { open_.reset(); }
    bool isOpen() const { return bool(open_); }

private:
    Dialogs& dialogs_;
    Handle open_;
};

} // namespace slot
