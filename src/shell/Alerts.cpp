#include "shell/Alerts.h"

namespace slot {

Event<int> alert(Dialogs& dialogs, const QString& title, const QString& message, const QString& button,
                 const QString& secondButton)
{
    const QStringList buttons = secondButton.isEmpty() ? QStringList{button} : QStringList{button, secondButton};
    return Event<int>([&dialogs, title, message, buttons](Clock&, Event<int>::Resume resume) {
        return dialogs.alert(title, message, buttons, std::move(resume));
    });
}

Task<bool> confirm(Dialogs& dialogs, QString title, QString message)
{
    const int pressed = co_await alert(dialogs, title, message, "НЕТ", "ДА");
    co_return pressed == 1;
}

void ProgressDialog::showProgress(const QString& title, const QString& message)
{
    closeProgress();
    open_ = dialogs_.progress(title, message);
}

} // namespace slot
