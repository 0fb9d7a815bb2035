#pragma once

#include "platform/App.h"

#include <QObject>

namespace slot {

class DesktopApp final : public App {
public:
    DesktopApp();

    QString version() const override;
    std::optional<Device> device() const override;
    void keepAwake() override;
    void openUrl(const QString& url) override;
    void exit(int code) override;

private:
    bool active_ = true; // so that the window's first showing is no change
    bool keptAwake_ = false;
    QObject context_;
};

} // namespace slot
