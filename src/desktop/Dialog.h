#pragma once

#include "core/Handle.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace slot {

class Window;

/// A card in the middle of the window, on a veil that dims and blocks the rest. The window owns it until it closes.
class Dialog final : public QWidget {
public:
    Dialog(Window& window, const QString& title, const QString& message);

    /// Below what is already on the card.
    void add(QWidget* widget);
    /// Each closes the dialog. The last is the highlighted one.
    void addButtons(const QStringList& labels, const std::function<void(int button)>& pressed);
    Handle open();
    bool isOpen() const { return open_; }

private:
    void dismiss();
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    Window& window_;
    QWidget* card_;
    QVBoxLayout* rows_;
    QList<QPushButton*> buttons_;
    bool open_ = false;
};

} // namespace slot
