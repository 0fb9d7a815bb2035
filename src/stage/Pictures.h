#pragma once

#include "core/Handle.h"

#include <QSvgRenderer>

#include <map>
#include <mutex>
#include <optional>
#include <span>

namespace slot {

class Pictures;

/// An SVG file, which one thread at a time reads or draws from.
struct SvgFile {
    QSvgRenderer svg;
    std::mutex busy;
};

/// One top-level group of an SVG file. Nothing is read until it is first measured.
class Picture : Pinned {
public:
    Picture(Pictures& store, QString fileName, QString id);

    QRectF bounds() const;
    /// Once it has been measured, it may be drawn on any thread that holds its file.
    void draw(QPainter& painter) const { file_.svg.render(&painter, id_, *bounds_); }
    std::mutex& file() const { return file_.busy; }

private:
    friend Pictures;

    Pictures& store_;
    QString fileName_;
    QString id_;
    SvgFile& file_;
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
    std::map<QString, SvgFile> files_;
    std::map<QString, Picture> pictures_;
};

} // namespace slot
