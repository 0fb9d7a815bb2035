#pragma once

#include <QWidget>

#include <map>

namespace slot {

/// The program's one window: a pile of widgets that each fill it. Only the topmost hears the keyboard.
class Window final : public QWidget {
public:
    /// From the bottom up. Within a level, the newest lies on top.
    enum class Level { stage, page, dialog };

    Window();

    /// Shows the widget as a child. It must be removed before it is destroyed, unless the window goes first.
    void add(QWidget& layer, Level level);
    void remove(QWidget& layer);

private:
    void resizeEvent(QResizeEvent* event) override;
    void restack();

    std::multimap<Level, QWidget*> layers_;
};

} // namespace slot
