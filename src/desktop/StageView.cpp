#include "desktop/StageView.h"

#include "stage/Stage.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace slot {

StageView::StageView(Stage& stage, QWidget* parent) : QGraphicsView(&stage.scene(), parent), stage_(stage)
{
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSceneRect(Stage::area);
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);

    setRenderHints({});
    setViewportUpdateMode(SmartViewportUpdate);
    setBackgroundBrush(Qt::black);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    resize(Stage::area.size().toSize());
}

bool StageView::viewportEvent(QEvent* event)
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
        return QGraphicsView::viewportEvent(event);
    case QEvent::Wheel:
        break;
    default:
        return QGraphicsView::viewportEvent(event);
    }
    event->accept();
    return true;
}

void StageView::resizeEvent(QResizeEvent* event)
{
    const QSizeF size = viewport()->size().expandedTo({1, 1});
    setTransform(QTransform::fromScale(size.width() / Stage::area.width(), size.height() / Stage::area.height()));
    stage_.library().pictures().fitCacheTo((size * devicePixelRatio()).toSize());
    QGraphicsView::resizeEvent(event);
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
    return viewportTransform().inverted().map(position);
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
