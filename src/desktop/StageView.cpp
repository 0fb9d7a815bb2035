#include "desktop/StageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include "stage/Parallel.h"
#include "stage/PixelBlocks.h"

#include <algorithm>
#include <malloc.h>

namespace slot {
namespace {

constexpr int pixelsPerPart = 250'000;
constexpr int pixelsPerRow = 32; ///< as long to copy as starting a row

} // namespace

StageView::StageView(Stage& stage, QWidget* parent) : QWidget(parent), stage_(stage)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    resize(Stage::area.size().toSize());

    // Later, so that all that changes in one go is drawn together.
    refreshing_.setSingleShot(true);
    refreshing_.callOnTimeout([this] { refresh(); });
    // Once a screen kept whole has been composed, the next frame takes it and lets go of its parts.
    composingWhole_.setSingleShot(true);
    composingWhole_.callOnTimeout([this] { refresh(); });
    watching_ = stage.changed.listen([this] {
        if (!refreshing_.isActive())
            refreshing_.start();
    });

    // A new screen drops the rasters of the last: their pixels stay as spare blocks for what comes next, and the heaps
    // of the threads that made the rest keep that memory, until both are handed back once the screen stands. That
    // takes milliseconds, which a frame on this thread would wait for. Once the new screen is drawn,
    // the renderers that drew it are let go too.
    tidying_.setSingleShot(true);
    tidying_.callOnTimeout([this] {
        if (!tidied_.valid() || tidied_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            tidied_ = aside_.then([] {
                pixelBlocks::handBack();
                malloc_trim(0);
            });
        stage_.library().letGo();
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

void StageView::paintEvent(QPaintEvent* event)
{
    if (compositor_.picture().size() != pixels())
        compositor_.draw(pixels());
    if (!copyToWindow(event->region()))
        QPainter(this).drawImage(QRectF(rect()), compositor_.picture());
}

bool StageView::copyToWindow(const QRegion& region)
{
    // A widget's painting goes to the window's pixels; where those are an image that holds the picture's pixels as
    // they are, at a whole multiple of the widget's size, the picture goes straight into it, in parts on the pool's
    // threads, since a painter on this one alone keeps the frame waiting on the memory.
    QPoint offset;
    auto* const surface = dynamic_cast<QImage*>(redirected(&offset));
    const QImage& picture = compositor_.picture();
    const double ratio = devicePixelRatio();
    const int scale = int(ratio);
    // The opaque format's pixels have all of their alpha, which the painter's conversion to the other makes sure of.
    const bool opaque = picture.format() == QImage::Format_RGB32;
    const bool alike = surface && (surface->format() == picture.format() ||
                                   (opaque && surface->format() == QImage::Format_ARGB32_Premultiplied));
    if (!alike || picture.depth() != 32 || scale != ratio || surface->devicePixelRatio() != ratio ||
        picture.size() != size() * scale)
        return false;

    const QPoint corner = -offset * scale;
    // Each part about as long to copy: a row costs as much as some pixels do.
    std::vector<std::vector<QRect>> parts(1);
    int filled = 0;
    for (const QRect& shown : region) {
        const QRect pixels(shown.topLeft() * scale, shown.size() * scale);
        if (!picture.rect().contains(pixels) || !surface->rect().contains(pixels.translated(corner)))
            return false;
        const int rows = std::max(1, pixelsPerPart / (pixels.width() + pixelsPerRow));
        for (int top = pixels.top(); top <= pixels.bottom(); top += rows) {
            if (filled >= pixelsPerPart)
                parts.emplace_back(), filled = 0;
            const QRect& part = parts.back().emplace_back(pixels.left(), top, pixels.width(),
                                                          std::min(rows, pixels.bottom() + 1 - top));
            filled += (part.width() + pixelsPerRow) * part.height();
        }
    }
    const qsizetype fromLine = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype toLine = surface->bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto* const from = reinterpret_cast<const QRgb*>(picture.constBits());
    auto* const to = reinterpret_cast<QRgb*>(surface->bits()) + corner.y() * toLine + corner.x();
    const quint32 alpha = opaque ? 0xff000000U : 0;
    sharedOut(parts.size(), [&](std::size_t index) {
        for (const QRect& rows : parts[index])
            for (int y = rows.top(); y <= rows.bottom(); ++y) {
                const QRgb* const row = from + y * fromLine + rows.left();
                std::transform(row, row + rows.width(), to + y * toLine + rows.left(),
                               [alpha](QRgb pixel) { return pixel | alpha; });
            }
    });
    return true;
}

void StageView::refresh()
{
    if (compositor_.picture().size() != pixels())
        return update(); // not shown yet, or resized
    const double ratio = devicePixelRatio();
    const Handle paused = compositor_.pauseBackground(); // until the frame is on its way to the screen
    const QRegion changed = compositor_.draw(pixels());
    if (changed.boundingRect().size() == pixels())
        tidying_.start(1s);
    if (compositor_.composingWhole())
        composingWhole_.start(100ms);
    QRegion shown = changed;
    if (ratio != 1) {
        shown = {};
        for (const QRect& part : changed)
            shown += QRectF(part.topLeft() / ratio, part.size() / ratio).toAlignedRect();
    }
    repaint(shown);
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
