#pragma once

#include "core/Handle.h"

#include <QSvgRenderer>

#include <map>
#include <optional>
#include <span>

namespace slot {

class Pictures;

/// One top-level group of an SVG file. Nothing is read until it is first measured.
class Picture : Pinned {
public:
    Picture(Pictures& store, QString fileName, QString id);

    QRectF bounds() const;
    /// Once it has been measured, it may be drawn on any thread, but not together with another of its `file`.
    void draw(QPainter& painter) const { svg_.render(&painter, id_, *bounds_); }
    const QSvgRenderer* file() const { return &svg_; }

private:
    friend Pictures;

    Pictures& store_;
    QString fileName_;
    QString id_;
    QSvgRenderer& svg_;
    mutable std::optional<QRectF> bounds_;
};

/// Every picture of the library.
class Pictures : Pinned {
public:
    explicit Pictures(QString root) : root_(std::move(root)) {}

    /// By "folder/file#id".
    const Picture& get(const QString& source);

    /// Reads and measures those of them that are new, their files side by side.
    void read(std::span<const Picture* const> pictures);

private:
    friend Picture;

    QString root_;
    std::map<QString, QSvgRenderer> documents_;
    std::map<QString, Picture> pictures_;
};

} // namespace slot
