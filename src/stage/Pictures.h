#pragma once

#include "core/Handle.h"

#include <QSvgRenderer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace slot {

class Pictures;

/// An SVG file, which a few threads at a time may draw from, each with a renderer of its own.
class SvgFile : Pinned {
public:
    /// Each holds the whole file, and that many pictures of one file drawn side by side are enough.
    static constexpr int renderers = 4;

    explicit SvgFile(QString path) : path_(std::move(path)) {}

    /// Calls `work` with a renderer that no other thread uses meanwhile, and that has read the file if it can.
    void use(const std::function<void(QSvgRenderer&)>& work);
    /// Gives up the renderers that nothing uses, but one; `all` of them if nothing will draw from the file for a
    /// while, which then reads it again.
    [[nodiscard]] std::vector<std::unique_ptr<QSvgRenderer>> shed(bool all = false);

private:
    QString path_;
    std::mutex busy_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<QSvgRenderer>> idle_;
    int made_ = 0;
};

/// One top-level group of an SVG file. Nothing is read until it is first measured, on whichever thread.
class Picture : Pinned {
public:
    Picture(Pictures& store, QString fileName, QString id);

    QRectF bounds() const;
    /// Once it has been measured, it may be drawn on any thread.
    void draw(QPainter& painter) const;
    const SvgFile* file() const { return &file_; }

private:
    friend Pictures;

    Pictures& store_;
    QString fileName_;
    QString id_;
    SvgFile& file_;
    mutable std::atomic<bool> measured_ = false; ///< once it is, `bounds_` holds and stays
    mutable QRectF bounds_;
};

/// Every picture of the library.
class Pictures : Pinned {
public:
    explicit Pictures(QString root) : root_(std::move(root)) {}

    /// By "folder/file#id". May be asked for on any thread.
    const Picture& get(const QString& source);

    /// Reads and measures those of them that are new, their files side by side.
    void read(std::span<const Picture* const> pictures);
    /// Reads and measures every picture that has been named so far, one file after another on this thread, until it
    /// is told to stop.
    void readAll(const std::atomic<bool>& stop);
    /// The renderers that nothing uses, but one of each file that has been read and none of those in the folders
    /// `unused`, which nothing will draw from for a while. May be asked for on any thread.
    [[nodiscard]] std::vector<std::unique_ptr<QSvgRenderer>> spare(const QStringList& unused = {});
    /// Every renderer that nothing uses.
    [[nodiscard]] std::vector<std::unique_ptr<QSvgRenderer>> idle();

private:
    friend Picture;

    using Unmeasured = std::map<SvgFile*, std::set<const Picture*>>;
    /// Those of them that are not measured yet, by their file.
    static Unmeasured byFile(std::span<const Picture* const> pictures);
    void measure(SvgFile& file, const std::set<const Picture*>& pictures);

    QString root_;
    std::mutex measuring_; // while a picture is measured, on any thread
    std::mutex listing_;   // of the files and pictures, which the blueprints add to
    std::map<QString, SvgFile> files_;
    std::map<QString, Picture> pictures_;
};

} // namespace slot
