#pragma once

#include "platform/Dialogs.h"

namespace slot {

class Window;

/// Dialogs lie inside the window, so they need no window manager and do not take the program to the background.
class DesktopDialogs final : public Dialogs {
public:
    explicit DesktopDialogs(Window& window) : window_(window) {}

    Handle alert(const QString& title, const QString& message, const QStringList& buttons,
                 std::function<void(int button)> pressed) override;
    Handle progress(const QString& title, const QString& message) override;
    Handle textInput(const TextInput& input, std::function<void(const QString&)> changed) override;
    Handle choice(const QString& title, const QStringList& items, std::function<void(int item)> chosen) override;

private:
    Window& window_;
};

} // namespace slot
