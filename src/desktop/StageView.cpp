#include "desktop/StageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <malloc.h>

namespace slot {

StageView::StageView(Stage& stage, QWidget* parent) : QWidget(parent), stage_(stage)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    resize(Stage::area.size().toSize());

    // Later, so that all that changes in one go is drawn together.
    refreshing_.setSingleShot(true);
    refreshing_.callOnTimeout([this] { refresh(); });
    watching_ = stage.changed.listen([this] {
        if (!refreshing_.isActive())
            refreshing_.start();
    });

    // A new screen drops the rasters of the last, and the heaps of the threads that made them would keep that memory.
    // Handing it back takes milliseconds, which a frame on this thread would wait for.
    tidying_.setSingleShot(true);
    tidying_.callOnTimeout([this] {
        if (!tidied_.valid() || tidied_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            tidied_ = std::async(std::launch::async, [] { malloc_trim(0); });
    });
}

bool StageView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        mouse(static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touch(static_cast<QTouchEvent&>(*event));
        break;
    case QEvent::TouchCancel:
        cancel();
        break;
    case QEvent::WindowDeactivate: // the release will go to another program
        cancel();
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
    event->accept();
    return true;
}

void StageView::paintEvent(QPaintEvent* /*event*/)
{
    if (compositor_.picture().size() != pixels())
        compositor_.draw(pixels());
    QPainter(this).drawImage(QRectF(rect()), compositor_.picture());
}

void StageView::refresh()
{
    if (compositor_.picture().size() != pixels())
        return update(); // not shown yet, or resized
    const double ratio = devicePixelRatio();
    const QRectF changed = compositor_.draw(pixels());
    if (changed.size() == pixels())
        tidying_.start(1s);
    repaint(QRectF(changed.topLeft() / ratio, changed.size() / ratio).toAlignedRect());
}

void StageView::mouse(const QMouseEvent& event)
{
    if (contact_ && !heldBy(Contact::mouse))
        return;
    const QPointF point = toStage(event.position());
    const bool down = event.buttons().testFlag(Qt::LeftButton);
    if (event.button() == Qt::LeftButton && down)
        press(Contact::mouse, point);
    else if (event.button() == Qt::LeftButton)
        release(point);
    else if (down)
        drag(point);
    else
        cancel();
}

void StageView::touch(const QTouchEvent& event)
{
    for (const QEventPoint& finger : event.points()) {
        const QPointF point = toStage(finger.position());
        if (event.type() == QEvent::TouchBegin) {
            press(finger.id(), point);
            return;
        }
        if (heldBy(finger.id()) && finger.state() == QEventPoint::Released)
            release(point);
        else if (heldBy(finger.id()) && finger.state() == QEventPoint::Updated)
            drag(point);
    }
}

QPointF StageView::toStage(QPointF position) const
{
    return {position.x() * Stage::area.width() / width(), position.y() * Stage::area.height() / height()};
}

void StageView::press(int id, QPointF point)
{
    cancel();
    contact_ = {id, point};
    stage_.press(point);
}

void StageView::drag(QPointF point)
{
    if (!contact_)
        return;
    contact_->point = point;
    stage_.move(point);
}

void StageView::release(QPointF point)
{
    if (std::exchange(contact_, std::nullopt))
        stage_.release(point);
}

void StageView::cancel()
{
    // Beside the stage, so that it taps nothing; at the same height, so that it flings nothing.
    if (contact_)
        release({Stage::area.left() - 1, contact_->point.y()});
}

} // namespace slot
