#include "desktop/Window.h"

#include "stage/Stage.h"

namespace slot {

Window::Window()
{
    constexpr QSize smallest(520, 350); // still holds a dialog

    setWindowTitle("Slot Lobby");
    setPalette(QPalette(Qt::black));
    setMinimumSize(smallest);
    resize(Stage::area.size().toSize());
}

void Window::add(QWidget& layer, Level level)
{
    layers_.emplace(level, &layer);
    layer.setParent(this);
    layer.setGeometry(rect());
    layer.show();
    restack();
}

void Window::remove(QWidget& layer)
{
    std::erase_if(layers_, [&](const auto& entry) { return entry.second == &layer; });
    layer.hide();
    restack();
}

void Window::resizeEvent(QResizeEvent* /*event*/)
{
    for (const auto& [level, layer] : layers_)
        layer->setGeometry(rect());
}

void Window::restack()
{
    if (layers_.empty())
        return;
    QWidget* top = layers_.rbegin()->second;
    for (const auto& [level, layer] : layers_) {
        layer->raise();
        // A covered stage still has to hear the release of the press that covered it.
        layer->setEnabled(layer == top || level == Level::stage);
    }
    if (!top->isAncestorOf(focusWidget()) && top->focusPolicy() != Qt::NoFocus)
        top->setFocus();
}

} // namespace slot
