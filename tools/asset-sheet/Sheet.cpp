/*
 * Draws classes frame by frame and lays the pictures out in rows. Each class gets a stage and
 * clock of its own, and its pictures are collected as cells. Only when all cells have their places
 * is the size of the sheet known, so placing and painting are separate passes.
 */
#include "Sheet.h"

#include "stage/Compositor.h"

namespace slot {
namespace {

constexpr int sheetWidth = 1800;
constexpr int gap = 8;
constexpr int captionHeight = 16;

struct Cell {
    QString caption;
    QImage image;
    QPoint place;
};

/// The pose as a timeline of one key.
Timeline timelineOf(const QString& pose, Blueprint design, Pictures& pictures)
{
    // `design` is a copy, so emptying its timeline leaves the caller's as it was.
    design.timeline = {};
    design.addKey({.tag = "key", .attributes = {{"frame", "1"}}, .text = pose, .file = "--pose"}, pictures);
    return design.timeline;
}

void addCells(std::vector<Cell>& cells, Library& library, const QString& className, const SheetOptions& options)
{
    VirtualClock clock;
    Stage stage(clock, library);
    Clip& subject = stage.root().add(className, className);
    subject.moveTo({});
    subject.show();
    Clip& stepped = options.step.isEmpty() ? subject : subject[options.step];
    const Timeline pose = timelineOf(options.pose, subject.design(), library.pictures());

    std::vector<int> frames;
    // No ranges means all frames, with INT_MAX cut down to the last one. Ranges are not merged:
    // 1-3 and 2-4 draw frames 2 and 3 twice.
    for (const auto& [first, last] : options.frames.empty() ? std::vector{std::pair(1, INT_MAX)} : options.frames)
        for (int frame = first; frame <= std::min(last, stepped.totalFrames()); ++frame)
            frames.push_back(frame);

    // The union over the chosen frames, so that all pictures of a class share one size and origin
    // and can be compared.
    QRectF area;
    for (const int frame : frames) {
        stepped.gotoAndStop(frame);
        area |= subject.bounds();
    }
    area = options.crop.value_or(area.isEmpty() ? QRectF(0, 0, 16, 16) : area);

    for (const int frame : frames) {
        stepped.gotoAndStop(frame);
        // Struck again after each step, so that the pose has the last word on every frame.
        subject.strike(pose, 1);
        // Scale changes the pixels, not the area: 100 by 50 at scale 2 becomes a picture of 200 by
        // 100.
        const QImage image = snapshot(stage, (area.size() * options.scale).toSize(), area, QColor(0x4a5060));
        cells.push_back({frames.size() > 1 ? QString("%1 %2").arg(frame).arg(className) : className, image});
    }
}

} // namespace

QImage drawSheet(Library& library, const QStringList& classNames, const SheetOptions& options)
{
    std::vector<Cell> cells;
    for (const QString& className : classNames)
        addCells(cells, library, className, options);

    QRect used(0, 0, gap, gap);
    QPoint pen(gap, gap + captionHeight);
    for (Cell& cell : cells) {
        // The first cell of a row never wraps, so a picture wider than the sheet still gets a
        // place and widens the result.
        if (pen.x() > gap && pen.x() + cell.image.width() > sheetWidth)
            pen = {gap, used.height() + gap + captionHeight};
        cell.place = pen;
        used |= QRect(pen, cell.image.size());
        pen.rx() += cell.image.width() + gap;
    }

    QImage sheet(used.size() + QSize(gap, gap), QImage::Format_RGB32);
    sheet.fill(0x202228);
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (const Cell& cell : cells) {
        painter.drawText(QRect(cell.place - QPoint(0, captionHeight), QSize(cell.image.width(), captionHeight)),
                         Qt::AlignLeft, cell.caption);
        painter.drawImage(cell.place, cell.image);
    }
    // The painter has to let go of the image before it is returned.
    painter.end();
    return sheet;
}

} // namespace slot
