#pragma once

#include "stage/Parallel.h"
#include "stage/Rasters.h"
#include "stage/Stage.h"

#include <future>
#include <span>
#include <unordered_map>

namespace slot {

/// Keeps a picture of the stage. Each time, it flattens the clips into layers and draws again only where those differ
/// from the last ones, and there only what no solid layer hides.
class Compositor : Pinned {
public:
    /// `view` is the part of the stage that is stretched over the picture.
    explicit Compositor(Stage& stage, const QRectF& view = Stage::area, const QColor& background = Qt::black)
        : stage_(stage), view_(view), background_(background), forgotten_(stage.forgotten())
    {
    }

    /// Brings the picture up to date, at that size, and gives what has changed in it.
    QRegion draw(QSize pixels);
    const QImage& picture() const { return picture_; }
    /// How many rasters the last `draw` had to make itself, rather than find made or in the making, and how many
    /// pixels they hold.
    int rastersMade() const { return rasters_.madeLast(); }
    qsizetype pixelsMade() const { return rasters_.pixelsMadeLast(); }
    qsizetype pixelsKept() const { return rasters_.pixelsKept(); }
    /// Whether the last `draw` took the picture of a screen composed ahead: see `Stage::rehearseScreen`.
    bool tookComposedAhead() const { return tookAhead_; }
    /// How many of the lowest layers the last `draw` took from a picture of them alone, composed while a screen above
    /// them dissolves; none if it composed every layer.
    std::size_t layersUnderBase() const { return underBase_; }
    /// While it is kept, the background begins no new raster: for what a frame does with the picture after `draw`,
    /// which as its own work should find the threads free. `draw` pauses it anyway.
    Handle pauseBackground() { return rasters_.pauseBackground(); }
    /// Whether a screen kept whole is being composed: the next `draw` takes it, and lets go of its parts.
    bool composingWhole() const;

private:
    /// How a clip comes out in the picture.
    struct Placement {
        QTransform toPixels;
        QTransform toRaster; ///< the same, but for the turning and scaling of stamps
        QRegion within;
        double opacity = 1;
        bool keptReady = false;
        bool stamped = false; ///< within a stamp, which is drawn whole once it turns
    };

    /// One raster in its place.
    struct Layer {
        bool operator==(const Layer&) const = default;
        bool resampled() const { return place.type() > QTransform::TxTranslate; }

        const Clip* clip;
        std::shared_ptr<const Raster> raster;
        QTransform place; ///< a shift by whole pixels, unless it belongs to a stamp
        QRegion region;
        double opacity;
    };

    /// What a layer asks of the rasters.
    struct Request {
        /// Whether it asks what the other asks, whichever clip it is of.
        bool sameAs(const Request& other) const;

        const Clip* clip;
        double opacity;
        Rasters::Drawing drawing;
        QTransform shape;
        QTransform place;
        QRegion region;
        QRect needed;
        QRect whole;
    };

    /// The parts of a screen kept whole that do not play, composed into one picture: see `Clip::rehearseWhole`.
    struct Whole {
        std::vector<Request> parts; ///< as they were composed, with nothing of the screen's own stencil cut away
        QSize size;
        std::future<QImage> making;
        std::shared_ptr<const Raster> raster; ///< once composed, if it hides all that lies under it
        bool usable = true;
        std::uint64_t usedAt = 0; ///< the last frame that showed it or readied it
    };

    /// A clip that draws, as it comes out in the picture, or a screen that shows from the picture of its parts.
    struct Leaf {
        const Clip* clip;
        Placement placement;
        const Whole* whole = nullptr;
    };
    using Leaves = std::vector<Leaf>;

    static Placement placed(const Clip& clip, Placement placement);
    /// The placement of what is in the clip; `asShown` takes it for visible, even if it is hidden. Without `stenciled`,
    /// nothing of it is cut away by its stencil.
    static Placement entered(const Clip& clip, Placement placement, bool asShown, bool stenciled = true);
    /// The leaves that show, and those kept ready; for the frame, `whole`, a screen that shows from the picture of its
    /// parts is one leaf, but for those that play.
    void collect(const Clip& clip, Placement placement, Leaves& leaves, bool asShown = false, bool whole = false);
    /// Gives that leaf, and then those of the parts that play, for a screen whose parts that do not play are as they
    /// were when they were composed whole; false for any other clip.
    bool collectWhole(const Clip& screen, const Placement& placement, Leaves& leaves);
    /// The leaves of a clip that has been entered with that placement.
    void collectInside(const Clip& clip, const Placement& placement, Leaves& leaves);
    /// Whether a part of that screen plays: on its own frames, or those of a clip that holds it.
    static bool plays(const Clip& part, const Clip& screen);
    /// How many of those parts of the screen, the lowest first, come before the first that plays.
    static std::size_t stillParts(const std::vector<Request>& parts, const Clip& screen);
    /// Readies the parts of a stand-in kept whole: those that play as any other stand-in's, and the others until they
    /// are composed whole; then they are let go of.
    void readyWhole(const Clip& standIn, const QTransform& toPixels);
    /// Takes the picture of those parts once it is composed.
    void adopt(Whole& whole);
    /// Reads and measures the pictures of those that are new, their files side by side.
    void readPictures(const Leaves& leaves) const;
    /// Has the rasters of the stand-ins, and of what is to be kept ready, made in the background.
    void readyAhead(const QTransform& toPixels);
    /// What the layers of a clip ask for as it would show, even if it or those that hold it up to `shownFrom`, or up
    /// to a clip kept ready or rehearsed, are hidden.
    std::vector<Request> requestsOf(const Clip& clip, const Clip* shownFrom, const QTransform& toPixels);
    /// The same for a stand-in or a rehearsed clip, worked out anew only once it or what holds it has changed.
    const std::vector<Request>& rehearsed(const Clip& clip, const QTransform& toPixels);
    std::vector<Layer> flatten();
    static std::optional<Request> requestOf(const Clip& clip, const Placement& placement);
    std::optional<Layer> layerOf(const Clip& clip, const Placement& placement);
    /// Has the picture of the next screen alone composed in the background, once all of its rasters are made.
    void composeAhead(const QTransform& toPixels);
    /// Composes those layers into a new picture of the same size as this one, on a thread of the pool, after `making`.
    /// With `hiding`, only if the lowest of them hides whatever lies under any of them, and otherwise a null picture.
    std::future<QImage> composeInBackground(std::vector<Layer> layers, std::vector<std::function<void()>> making = {},
                                            bool hiding = false);
    /// Whether the lowest of those layers, made, hides whatever lies under any of them.
    static bool hidesUnder(const std::vector<Layer>& layers);
    /// Takes that picture, if the frame would compose the same.
    bool composedAhead(const QRect& box, const std::optional<QRegion>& showing);
    /// How a layer changed: where, and where it shows as it did.
    struct Change {
        QRegion area;
        QRegion kept;
    };
    struct Difference {
        /// What each layer changed, in the picture after or before; nothing for one that stays the same.
        std::vector<std::optional<Change>> now;
        std::vector<std::optional<Change>> before;
        /// Around all that changed, even where it is hidden; the bands that the picture is drawn in are of it, since a
        /// turned layer's rounding depends on them.
        QRect box;
        bool dissolving = false; ///< a large part of a layer, and nothing else of it, shows or is hidden anew
    };
    Difference differenceTo(const std::vector<Layer>& layers) const;
    /// Of what those layers changed, what shows: none of it where a layer above it shows as it did and is solid.
    static QRegion unhidden(const std::vector<Layer>& layers, const std::vector<std::optional<Change>>& changes);
    /// The rows of `box` in which a change can show, when a turned layer changed; none if all of it is to be drawn.
    std::optional<QRegion> rowsShowing(const std::vector<Layer>& layers, const QRect& box);
    class Hidden;
    /// Marks what the opaque rows of an unchanged layer hide, within `area`.
    void hideBehind(const Layer& layer, const QRect& area, Hidden& hidden);
    /// Draws those layers where they changed into the picture, in bands of `box` that each thread can draw by itself,
    /// and gives what it drew again. Of the rows of a changed turned layer, only those `showing` are drawn.
    /// Under those layers, where none of them hides it, is `under`, the picture of the ones below them, or else the
    /// background.
    static QRegion composeInto(QImage& picture, std::span<const Layer> layers, const QColor& background,
                               const QRegion& changed, const QRect& box, const std::optional<QRegion>& showing,
                               bool onThisThread = false, const QImage* under = nullptr);
    static void composeBand(QImage band, QPoint corner, QRegion open, std::span<const Layer> layers,
                            const QColor& background, const QImage* under);
    /// The picture of the lowest layers alone, and how many they are, if the base is composed and those are the same
    /// as when it was; the first `unchanged` layers are as they were in the last frame.
    struct Under {
        const QImage* picture = nullptr;
        std::size_t layers = 0;
    };
    Under baseUnder(std::size_t unchanged);
    /// Keeps a base of the layers below the lowest that changed while a screen dissolves over them, and lets it go
    /// once none does.
    void keepBase(std::size_t unchanged, bool dissolving);

    /// For each row of a raster, its longest run of opaque pixels, as its first and last column.
    using Runs = std::vector<std::pair<int, int>>;
    struct OpaqueRows {
        std::shared_ptr<const Raster> raster; ///< kept, so that its address names no other
        std::shared_future<Runs> runs;
    };
    /// None until they have been found.
    const Runs* opaqueRowsOf(const std::shared_ptr<const Raster>& raster);

    Stage& stage_;
    QRectF view_;
    QColor background_;
    Rasters rasters_;
    std::uint64_t forgotten_;                                  ///< as the stage counts them
    std::vector<Layer> layers_;                                // the lowest first
    std::unordered_map<const Raster*, OpaqueRows> opaqueRows_; // of the layers that hid a turned one
    /// What a stand-in or a rehearsed clip asked for, as the stage stood at that count of changes.
    struct Rehearsal {
        std::uint64_t at = 0;
        QTransform toPixels;
        QSize picture;
        std::vector<Request> requests;
        bool used = false; ///< in the last round
    };
    std::unordered_map<const Clip*, Rehearsal> rehearsals_;
    /// The picture of the next screen alone, and what it is composed of.
    struct Screen {
        const Clip* clip;
        std::vector<Layer> layers;
        QSize size;
        std::future<QImage> picture;
    };
    std::optional<Screen> nextScreen_;
    /// The picture of the lowest layers, composed in the background, while a screen above them dissolves: what the
    /// screen uncovers is then copied from it rather than composed again of all that lies under it.
    struct Base {
        std::vector<Layer> layers;
        std::future<QImage> making;
        QImage picture;
    };
    std::optional<Base> base_;
    std::unordered_map<const Blueprint*, Whole> wholes_; ///< by the design of the screen
    std::uint64_t frames_ = 0;
    std::optional<std::size_t> dissolvingOver_; ///< how many layers stayed the same in the last frame, if it dissolved
    bool tookAhead_ = false;
    std::size_t underBase_ = 0;
    QImage picture_;
    /// Composing ahead and finding opaque rows, which draw from the library's pictures: last, so that it ends first.
    Crew crew_;
};

/// The stage as it stands.
QImage snapshot(Stage& stage, QSize pixels = Stage::area.size().toSize(), const QRectF& view = Stage::area,
                const QColor& background = Qt::black);

} // namespace slot
