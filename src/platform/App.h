#pragma once

#include "core/Signal.h"

#include <QString>

#include <optional>

namespace slot {

struct Device {
    QString model;
    QString systemVersion;
};

/// The application as the system sees it.
class App : Pinned {
public:
    virtual ~App() = default;

    virtual QString version() const = 0;
    virtual std::optional<Device> device() const = 0;
    virtual void keepAwake() = 0;
    /// Opens the URL, exactly as written, in the system browser.
    virtual void openUrl(const QString& url) = 0;
    virtual void exit(int code) = 0;

    /// True when it comes to the front, false when it goes to the background.
    Signal<bool> activeChanged;
};

} // namespace slot
