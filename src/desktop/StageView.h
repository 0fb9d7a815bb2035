#pragma once

#include "stage/Aside.h"
#include "stage/Compositor.h"

#include <QTimer>
#include <QWidget>

#include <future>
#include <optional>

class QTouchEvent;

namespace slot {

/// Shows the stage stretched over its whole area, and presses it with the left button or the first finger.
class StageView final : public QWidget {
public:
    explicit StageView(Stage& stage, QWidget* parent = nullptr);

    const Compositor& compositor() const { return compositor_; }

private:
    /// A press that has not had its release.
    struct Contact {
        static constexpr int mouse = -1;

        int id; ///< of the finger, or `mouse`
        QPointF point;
    };

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void refresh();
    /// Puts the picture where the window changed into its pixels, if it can do that faster than a painter.
    bool copyToWindow(const QRegion& region);
    QSize pixels() const { return (QSizeF(size()) * devicePixelRatio()).toSize().expandedTo({1, 1}); }

    void mouse(const QMouseEvent& event);
    void touch(const QTouchEvent& event);
    bool heldBy(int id) const { return contact_ && contact_->id == id; }
    QPointF toStage(QPointF position) const;

    void press(int id, QPointF point);
    void drag(QPointF point);
    void release(QPointF point);
    void cancel();

    Stage& stage_;
    Compositor compositor_{stage_};
    QTimer refreshing_;
    QTimer composingWhole_; ///< for a frame that takes what was composed, though nothing has changed
    QTimer tidying_;
    std::future<void> tidied_;
    Aside aside_; ///< for the tidying, done before leaving
    Handle watching_;
    std::optional<Contact> contact_;
};

} // namespace slot
