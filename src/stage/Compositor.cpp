/*
 * Turns the clips on a stage into one picture, redrawing what a frame changed. draw() flattens the
 * tree of clips into layers from the bottom up, compares them with those of the last frame, and
 * composes what shows of the difference in parallel bands. The same walk over the tree yields the
 * requests that ready rasters for clips not shown yet, and a screen can be composed in the
 * background and taken once its layers match. What `layers_` holds must agree with the pixels of
 * `picture_`, since whatever is not found to have changed stays there as it is.
 */
#include "stage/Compositor.h"

#include "stage/Parallel.h"
#include "stage/PixelBlocks.h"

#include <chrono>
#include <cmath>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace slot {
namespace {

constexpr qsizetype cachedScreenfuls = 7;
// A box of 1000 by 600 pixels gives 1 + 600,000 / 250,000 = 3 bands, or fewer where there are
// fewer threads.
constexpr int pixelsPerBand = 250'000;
constexpr int pixelsPerStrip = 80'000;

// Without a turn, the corners are rounded to whole pixels, less one at the end because QRect
// counts its last column and row as inside: a mask from 10.4 to 20.6 covers columns 10 to 20.
// Masks that share an edge thus neither overlap nor leave a gap.
QRegion regionOf(const QRectF& mask, const QTransform& toPixels)
{
    if (toPixels.isRotating())
        return {toPixels.map(QPolygonF(mask)).toPolygon()};
    const QRectF box = toPixels.mapRect(mask);
    return QRect(box.topLeft().toPoint(), box.bottomRight().toPoint() - QPoint(1, 1));
}

/// Size and angle, without the place.
QTransform shapeOf(const QTransform& transform)
{
    return {transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0};
}

} // namespace

/// The pixels of a box that opaque layers hide, a bit each.
class Compositor::Hidden {
public:
    // Each row starts on a new word, so 100 columns take two. The caller keeps the rows and
    // columns that it passes within the box.
    explicit Hidden(const QRect& box)
        : box_(box), words_((box.width() + bitsPerWord - 1) / bitsPerWord), bits_(std::size_t(words_) * box.height())
    {
    }

    void cover(int y, int left, int right)
    {
        eachWord(y, left, right, [](std::uint64_t& word, std::uint64_t mask) {
            word |= mask;
            return true;
        });
    }

    bool covers(int y, int left, int right)
    {
        return eachWord(y, left, right,
                        [](const std::uint64_t& word, std::uint64_t mask) { return (word & mask) == mask; });
    }

private:
    static constexpr int bitsPerWord = 64;

    /// Calls `visit` with each word of that row that holds any of those columns and the bits of them, while it gives
    /// true.
    template <typename Visit>
    bool eachWord(int y, int left, int right, Visit visit)
    {
        left -= box_.left();
        right -= box_.left();
        std::uint64_t* const row = bits_.data() + std::size_t(y - box_.top()) * std::size_t(words_);
        // An empty range, with `left` beyond `right`, visits no word and gives true: covering it
        // does nothing, and it counts as covered.
        for (int word = left / bitsPerWord; left <= right && word <= right / bitsPerWord; ++word) {
            // Columns 60 to 70 of the box touch two words: bits 60 to 63 of the first and 0 to 6
            // of the second. A full word has its own case below, since shifting a 64-bit value by
            // 64 is undefined.
            const int from = std::max(left, word * bitsPerWord) - word * bitsPerWord;
            const int to = std::min(right, word * bitsPerWord + bitsPerWord - 1) - word * bitsPerWord;
            const std::uint64_t ones =
                to - from == bitsPerWord - 1 ? ~std::uint64_t(0) : (std::uint64_t(1) << (to - from + 1)) - 1;
            if (!visit(row[word], ones << from))
                return false;
        }
        return true;
    }

    QRect box_;
    int words_;
    std::vector<std::uint64_t> bits_;
};

namespace {

constexpr int backgroundPriority = -1;

/// For each row, its longest run of opaque pixels, as its first and last column.
std::vector<std::pair<int, int>> opaqueRunsOf(const QImage& image)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int run = 0;
        int longest = 0;
        int end = -1;
        for (int x = 0; x < image.width(); ++x) {
            run = qAlpha(row[x]) == UINT8_MAX ? run + 1 : 0;
            // Tested before `longest` takes the run in, so the end moves when a run beats the
            // longest so far, and the first of equal runs wins. Opaque columns 2 to 4 and 7 to 8
            // give (2, 4); a row without opaque pixels gives (0, -1), an empty run.
            end = run > longest ? x : end;
            longest = std::max(run, longest);
        }
        runs.emplace_back(end + 1 - longest, end);
    }
    return runs;
}

/// Qt draws a picture that is only turned or scaled as a thick line, clipped to the bounds of the clip first, so that
/// its rounding depends on them. One that is also stretched it draws as a path, whose rounding depends on the origin
/// and the start of each run alone.
bool sheared(const QTransform& transform)
{
    // Compares the lengths of the matrix's columns, then of its rows. A turn with an even scale of
    // 2 has 4 for all of them and is not sheared; doubling one axis before a turn by 30 degrees
    // gives 3.25 and 1.75, then 4 and 1, and is.
    const auto square = [](double a, double b) { return a * a + b * b; };
    return transform.type() > QTransform::TxScale &&
           !qFuzzyCompare(square(transform.m11(), transform.m21()), square(transform.m12(), transform.m22())) &&
           !qFuzzyCompare(square(transform.m11(), transform.m12()), square(transform.m21(), transform.m22()));
}

bool drawsAnything(const Clip& clip)
{
    return clip.picture() || (clip.design().lettering && !clip.text().isEmpty());
}

Rasters::Drawing drawingOf(const Clip& clip)
{
    if (const Picture* picture = clip.picture())
        return {.source = picture, .bounds = picture->bounds(), .file = picture->file(), .prepare = [picture] {
                    return [picture](QPainter& painter) { picture->draw(painter); };
                }};

    // Laid out where it is drawn, since fitting a long text to its box takes long. The design that it is part of
    // may go meanwhile.
    std::shared_ptr<const Lettering> style = clip.design().lettering;
    return {.source = style.get(),
            .text = clip.text(),
            .bounds = style->bounds(),
            .file = nullptr,
            .prepare =
                [style, text = clip.text()] {
                    return [style, text](QPainter& painter) { style->draw(painter, style->lettersOf(text)); };
                },
            .owner = style};
}

} // namespace

// Gives the region that was drawn: the whole picture after a new size or when one composed ahead
// was taken, else the part of the change that shows, which may be empty.
QRegion Compositor::draw(QSize pixels)
{
    ++frames_;
    // What the frame readies begins once the frame has composed, and what was begun before goes on.
    const Handle paused = rasters_.pauseBackground();
    QRegion changed;
    if (picture_.size() != pixels) {
        picture_ = pixelBlocks::image(pixels, background_.alpha() == UINT8_MAX ? QImage::Format_RGB32
                                                                               : QImage::Format_ARGB32_Premultiplied);
        changed = picture_.rect();
        layers_.clear(); // they may lie beyond the new picture
    }
    std::vector<Layer> layers = flatten();
    const bool redrawn = !changed.isEmpty();
    // Counts the layers from the bottom that equal the last frame's: A B C D after A B X D gives
    // 2. This, the difference and the rows all read `layers_` while it still holds the last frame,
    // so they come before the exchange.
    const auto unchanged = std::size_t(std::ranges::mismatch(layers, layers_).in1 - layers.begin());
    const Difference difference = differenceTo(layers);
    const QRect box = redrawn ? picture_.rect() : difference.box;
    const std::optional<QRegion> showing = redrawn ? std::nullopt : rowsShowing(layers, box);
    std::vector<Layer> before = std::exchange(layers_, std::move(layers));
    tookAhead_ = composedAhead(box, showing);
    QRegion drawn = picture_.rect();
    underBase_ = 0;
    if (!tookAhead_) {
        // What of the change shows, which a picture composed ahead and taken whole does not need.
        changed += unhidden(layers_, difference.now) + unhidden(before, difference.before);
        const Under under = baseUnder(unchanged);
        underBase_ = under.layers;
        drawn = composeInto(picture_, std::span(layers_).subspan(under.layers), background_, changed, box, showing,
                            false, under.picture);
    }
    // Comes after the composing, since it may drop the base whose picture `under` points to.
    keepBase(unchanged, difference.dissolving);
    // What showed in the last frame alone goes with its layers, on the thread that lets go of pixels.
    std::vector<std::shared_ptr<const Raster>> shown;
    shown.reserve(before.size());
    for (Layer& layer : before)
        shown.push_back(std::move(layer.raster));
    rasters_.letGo(std::move(shown));
    return drawn;
}

// Carries two transforms. `toPixels` takes in each clip on the way down, while `toRaster` skips
// that of a stamp itself, so what lies in a stamp is rastered as if the stamp were not turned or
// scaled, and the rest is left to the drawing. A stamp that turns from frame to frame can so keep
// its rasters.
Compositor::Placement Compositor::placed(const Clip& clip, Placement placement)
{
    placement.toPixels = clip.transform() * placement.toPixels;
    if (clip.design().stamp)
        placement.stamped = true;
    else if (placement.stamped)
        placement.toRaster = clip.transform() * placement.toRaster;
    else
        placement.toRaster = placement.toPixels; // the same steps, so the same numbers
    return placement;
}

// Goes one clip down the tree: `placement` comes in as the holder's and goes out as the clip's
// own. Opacities multiply, so 0.5 within 0.5 gives 0.25, and `keptReady` passes on to what is
// inside. `asShown` takes a hidden clip as shown; with `stenciled` false its stencil cuts nothing.
Compositor::Placement Compositor::entered(const Clip& clip, Placement placement, bool asShown, bool stenciled)
{
    placement.keptReady |= clip.keptReady();
    placement.opacity *= std::clamp(clip.alpha(), 0.0, 1.0);
    placement = placed(clip, std::move(placement));
    // Empties the region but keeps the transforms, which a clip kept ready still needs for its
    // rasters.
    if ((!clip.visible() && !asShown) || placement.opacity == 0)
        placement.within = {};
    if (placement.within.isEmpty()) // nothing of it shows, so there is nothing to cut
        return placement;
    if (clip.mask())
        placement.within &= regionOf(*clip.mask(), placement.toPixels);
    if (clip.stencil() && stenciled)
        placement.within &= clip.stencil()(placement.toPixels.mapRect(clip.bounds()).toAlignedRect());
    return placement;
}

// Adds a clip's own drawing before its children, so that the leaves come in drawing order. A
// branch of which nothing shows ends the walk unless it is kept ready. `asShown` holds for this
// clip alone, while `whole` goes down the tree to find a screen that was composed as one picture.
void Compositor::collect(const Clip& clip, Placement placement, Leaves& leaves, bool asShown, bool whole)
{
    if (whole && !wholes_.empty() && collectWhole(clip, placement, leaves))
        return;
    placement = entered(clip, std::move(placement), asShown);
    if (placement.within.isEmpty() && !placement.keptReady)
        return;

    if (drawsAnything(clip))
        leaves.push_back({&clip, placement});
    for (const Clip* child : clip.children())
        if (child->visible() || child->keptReady())
            collect(*child, placement, leaves, false, whole);
}

// Takes the placement that entered() has made for this clip; entering it again would apply its
// transform and opacity twice.
void Compositor::collectInside(const Clip& clip, const Placement& placement, Leaves& leaves)
{
    if (drawsAnything(clip))
        leaves.push_back({&clip, placement});
    for (const Clip* child : clip.children())
        if (child->visible() || child->keptReady())
            collect(*child, placement, leaves);
}

// Goes by the number of frames, not by whether they are running: a part plays if it, or a holder
// up to the screen, has more than one.
bool Compositor::plays(const Clip& part, const Clip& screen)
{
    for (const Clip* holder = &part; holder && holder != &screen; holder = holder->parent())
        if (holder->totalFrames() > 1)
            return true;
    return screen.totalFrames() > 1;
}

// Counts up to the first part that plays. Still parts above that one are left out, since merging
// them into the picture would put them under it: still, still, playing, still gives 2.
std::size_t Compositor::stillParts(const std::vector<Request>& parts, const Clip& screen)
{
    return std::size_t(std::ranges::find_if(parts, [&](const Request& part) { return plays(*part.clip, screen); }) -
                       parts.begin());
}

bool Compositor::collectWhole(const Clip& screen, const Placement& placement, Leaves& leaves)
{
    const auto found = wholes_.find(&screen.design());
    if (found == wholes_.end() || !found->second.raster || !screen.visible())
        return false;
    Whole& whole = found->second;
    // As the stand-in was composed: with nothing of the screen cut away, as a dissolve cuts it.
    Leaves open;
    collectInside(screen, entered(screen, placement, false, false), open);
    std::vector<Request> parts;
    for (const Leaf& leaf : open)
        if (auto part = requestOf(*leaf.clip, leaf.placement))
            parts.push_back(std::move(*part));
    const std::size_t still = stillParts(parts, screen);
    if (still != whole.parts.size() ||
        !std::equal(whole.parts.begin(), whole.parts.end(), parts.begin(),
                    [](const Request& one, const Request& other) { return one.sameAs(other); }))
        return false;

    std::unordered_set<const Clip*> inWhole;
    QRegion region;
    for (const Request& part : std::span(parts).first(still)) {
        inWhole.insert(part.clip);
        region += part.region;
    }
    // Entered a second time, now with the stencil, for what shows in this frame: a dissolve cuts
    // the region of the picture and leaves its pixels alone. The other parts follow as leaves of
    // their own.
    const Placement shown = entered(screen, placement, false);
    Leaves inside;
    collectInside(screen, shown, inside);
    whole.usedAt = frames_;
    leaves.push_back({.clip = &screen, .placement = {.within = region & shown.within}, .whole = &whole});
    std::ranges::copy_if(inside, std::back_inserter(leaves),
                         [&](const Leaf& leaf) { return !inWhole.contains(leaf.clip); });
    return true;
}

bool Compositor::Request::sameAs(const Request& other) const
{
    return drawing.source == other.drawing.source && drawing.text == other.drawing.text && shape == other.shape &&
           place == other.place && region == other.region && opacity == other.opacity && whole == other.whole;
}

std::vector<Compositor::Request> Compositor::requestsOf(const Clip& clip, const Clip* shownFrom,
                                                        const QTransform& toPixels)
{
    // Placed with the same steps as when it shows, so that its rasters are the same.
    std::vector<const Clip*> holders;
    for (const Clip* holder = clip.parent(); holder; holder = holder->parent())
        holders.push_back(holder);
    if (holders.empty() || holders.back() != &stage_.root())
        return {};
    Placement placement{.toPixels = toPixels, .toRaster = toPixels, .within = picture_.rect()};
    bool shown = false;
    // From the root down, as each placement builds on its holder's. Once set, `shown` stays set,
    // so everything under a readied holder counts as shown, while a hidden holder further up still
    // empties the region.
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder) {
        shown |= *holder == shownFrom || std::ranges::find(stage_.keptReady(), *holder) != stage_.keptReady().end() ||
                 std::ranges::find(stage_.rehearsed(), *holder) != stage_.rehearsed().end();
        placement = entered(**holder, std::move(placement), shown);
    }
    Leaves leaves;
    collect(clip, std::move(placement), leaves, true);

    readPictures(leaves);
    std::vector<Request> requests;
    for (const Leaf& leaf : leaves)
        if (auto request = requestOf(*leaf.clip, leaf.placement))
            requests.push_back(std::move(*request));
    return requests;
}

// The requests are kept until something that bears on them changes: anything within the clip, a
// holder itself, the stage's lists, the transform or the size. Holders are checked by `changedAt`
// and not by `changedWithin`, so a change in a neighbour does not count.
const std::vector<Compositor::Request>& Compositor::rehearsed(const Clip& clip, const QTransform& toPixels)
{
    Rehearsal& known = rehearsals_[&clip];
    known.used = true;
    const auto since = [&](const Clip& changed) { return changed.changedAt() > known.at; };
    bool holds = known.at >= clip.changedWithin() && known.at >= stage_.listedAt() && known.toPixels == toPixels &&
                 known.picture == picture_.size();
    for (const Clip* holder = clip.parent(); holds && holder; holder = holder->parent())
        holds = !since(*holder);
    if (!holds)
        known = {.at = stage_.changes(),
                 .toPixels = toPixels,
                 .picture = picture_.size(),
                 .requests = requestsOf(clip, nullptr, toPixels),
                 .used = true};
    return known.requests;
}

void Compositor::readyAhead(const QTransform& toPixels)
{
    const auto ready = [&](const std::vector<Request>& requests, bool inOrder = false) {
        for (const Request& request : requests)
            rasters_.ready(request.drawing, request.shape, request.needed, inOrder);
    };
    for (auto& [clip, known] : rehearsals_)
        known.used = false;
    for (const Clip* standIn : stage_.standIns()) {
        if (standIn->keptWhole())
            readyWhole(*standIn, toPixels);
        else
            ready(rehearsed(*standIn, toPixels));
    }
    std::erase_if(wholes_, [this](const auto& entry) { return entry.second.usedAt < frames_; });
    // A hidden clip's layers, in their order, as the frame that shows it asks for them.
    for (const Clip* hidden : stage_.rehearsed())
        ready(rehearsed(*hidden, toPixels), true);
    std::erase_if(rehearsals_, [](const auto& entry) { return !entry.second.used; });

    // Those kept ready move, and are asked for anew each time.
    for (const Clip* kept : stage_.keptReady()) {
        ready(requestsOf(*kept, nullptr, toPixels));
        // The parts that its later frames show, also those in its groups, which go by its frames.
        std::vector<const Clip*> holders{kept};
        // Goes down through visible groups. A hidden part whose own pose shows it waits for a
        // frame of its holder, so it is asked for with its holders from `kept` down taken as
        // shown.
        while (!holders.empty()) {
            const Clip* const holder = holders.back();
            holders.pop_back();
            for (const Clip* part : holder->children())
                if (!part->visible() && part->shownOnItsFrames())
                    ready(requestsOf(*part, kept, toPixels));
                else if (part->visible() && part->design().kind == Blueprint::Kind::group)
                    holders.push_back(part);
        }
    }
}

// Takes several frames to get from parts to a picture: the parts are readied one by one, then
// composed in the background, then adopted. Until then the screen can open from its parts. Those
// from the first playing one up stay single.
void Compositor::readyWhole(const Clip& standIn, const QTransform& toPixels)
{
    const std::vector<Request>& requests = rehearsed(standIn, toPixels);
    const std::size_t still = stillParts(requests, standIn);
    for (const Request& part : std::span(requests).subspan(still))
        rasters_.ready(part.drawing, part.shape, part.needed);

    Whole& whole = wholes_[&standIn.design()];
    whole.usedAt = frames_;
    const bool same = whole.size == picture_.size() && whole.parts.size() == still &&
                      std::equal(whole.parts.begin(), whole.parts.end(), requests.begin(),
                                 [](const Request& one, const Request& other) { return one.sameAs(other); });
    // A change in a still part or in the size starts over: the assignment drops the raster and the
    // picture in the making, and lifts an earlier refusal in `usable`.
    if (!same)
        whole = {.parts = {requests.begin(), requests.begin() + std::ptrdiff_t(still)},
                 .size = picture_.size(),
                 .usedAt = frames_};
    if (whole.making.valid() && whole.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        adopt(whole);
    if (whole.raster || whole.making.valid())
        return;

    // Until they are composed, as any other stand-in's.
    for (const Request& part : whole.parts)
        rasters_.ready(part.drawing, part.shape, part.needed);
    if (!whole.usable || whole.parts.empty())
        return;
    std::vector<Layer> layers;
    std::vector<std::function<void()>> making;
    for (const Request& part : whole.parts) {
        auto [raster, made] = rasters_.coming(part.drawing, part.shape, part.needed);
        if (!raster)
            return; // readied from the next frame on
        if (made)
            making.push_back(std::move(made));
        layers.push_back({.clip = part.clip,
                          .raster = std::move(raster),
                          .place = part.place,
                          .region = part.region,
                          .opacity = part.opacity});
    }
    whole.making = composeInBackground(std::move(layers), std::move(making), true);
}

// Turns the finished picture into a raster, or gives up on it. An empty picture stands for two
// cases, too little memory and parts that let something show through; in both, the parts go on one
// by one until they change.
void Compositor::adopt(Whole& whole)
{
    QImage picture;
    try {
        picture = whole.making.get();
    } catch (const std::bad_alloc&) { // kept as its parts
    }
    if (picture.isNull()) {
        whole.usable = false;
        return;
    }
    // hidesUnder() has found solid pixels all over this region, so a region of one rectangle
    // counts as solid. One of several gets no solid part, as its bounding box would take in pixels
    // outside it.
    QRegion region;
    for (const Request& part : whole.parts)
        region += part.region;
    const QRect area = picture.rect();
    whole.raster = std::make_shared<const Raster>(Raster{
        .area = area, .solid = region.rectCount() == 1 ? region.boundingRect() : QRect(), .image = std::move(picture)});
    for (const Request& part : whole.parts)
        rasters_.forget(part.drawing, part.shape);
}

bool Compositor::composingWhole() const
{
    return std::ranges::any_of(wholes_, [](const auto& entry) { return entry.second.making.valid(); });
}

void Compositor::readPictures(const Leaves& leaves) const
{
    std::vector<const Picture*> pictures;
    for (const Leaf& leaf : leaves)
        if (leaf.clip->picture())
            pictures.push_back(leaf.clip->picture());
    stage_.library().pictures().read(pictures);
}

std::vector<Compositor::Layer> Compositor::flatten()
{
    // Moves the view's corner to the origin, then scales: with a view of 800 by 600 at (10, 20)
    // and a picture of 1600 by 1200, the point (15, 20) lands on pixel (10, 0).
    const QTransform toPixels =
        QTransform::fromScale(picture_.width() / view_.width(), picture_.height() / view_.height())
            .translate(-view_.x(), -view_.y());
    Leaves leaves;
    collect(stage_.root(), {.toPixels = toPixels, .toRaster = toPixels, .within = picture_.rect()}, leaves, false,
            true);

    readPictures(leaves);
    if (const std::uint64_t forgotten = stage_.forgotten(); std::exchange(forgotten_, forgotten) != forgotten)
        rasters_.forgetOthers();

    std::vector<Layer> layers;
    for (const Leaf& leaf : leaves) {
        // The raster is taken out of the whole here, before readyAhead() goes over `wholes_`, into
        // which these leaves point.
        if (leaf.whole) {
            if (!leaf.placement.within.isEmpty())
                layers.push_back({.clip = leaf.clip,
                                  .raster = leaf.whole->raster,
                                  .place = {},
                                  .region = leaf.placement.within,
                                  .opacity = 1});
        } else if (auto layer = layerOf(*leaf.clip, leaf.placement)) {
            layers.push_back(std::move(*layer));
        }
    }
    // While the frame's own rasters are drawn, so that reading the files of what is about to show costs it nothing.
    rasters_.finish(cachedScreenfuls * picture_.sizeInBytes(), [&] { readyAhead(toPixels); });
    // Comes after readyAhead(), since a raster that was not readied makes it give up.
    composeAhead(toPixels);
    return layers;
}

std::optional<Compositor::Request> Compositor::requestOf(const Clip& clip, const Placement& placement)
{
    const Rasters::Drawing drawing = drawingOf(clip);
    const QTransform& world = placement.toPixels;
    const QTransform shape = shapeOf(placement.toRaster);
    const bool resampled = placement.stamped && !qFuzzyCompare(shape, shapeOf(world));
    // Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so a clip that moves evenly
    // across zero takes even steps. std::round would give -3.
    const QPoint shift(int(std::floor(world.dx() + 0.5)), int(std::floor(world.dy() + 0.5)));
    // Undoing the shape takes raster pixels back to the clip's coordinates, and `world` takes them
    // on to the picture; together they are what the raster leaves out.
    const QTransform place = resampled ? shape.inverted() * world : QTransform::fromTranslate(shift.x(), shift.y());

    const QRect whole = shape.mapRect(drawing.bounds).toAlignedRect();
    const QRegion region =
        placement.within & (resampled ? place.mapRect(QRectF(whole)).toAlignedRect() : whole.translated(shift));
    if (whole.isEmpty() || (region.isEmpty() && !placement.keptReady))
        return std::nullopt;

    // In raster coordinates, hence the shift back: a drawing 100 wide, shifted by 90 into a
    // picture 120 wide, shows in columns 90 to 119 and needs its own columns 0 to 29. One that is
    // resampled or kept ready is asked for whole.
    const QRect needed = resampled || placement.keptReady ? whole : region.boundingRect().translated(-shift);
    return Request{.clip = &clip,
                   .opacity = placement.opacity,
                   .drawing = drawing,
                   .shape = shape,
                   .place = place,
                   .region = region,
                   .needed = needed,
                   .whole = whole};
}

std::optional<Compositor::Layer> Compositor::layerOf(const Clip& clip, const Placement& placement)
{
    const auto request = requestOf(clip, placement);
    if (!request)
        return std::nullopt;
    const auto raster = rasters_.get(request->drawing, request->shape, request->needed);
    if (placement.stamped)
        rasters_.ready(request->drawing, request->shape, request->whole);
    // Comes after `get`, so that a clip kept ready has its raster although no layer comes of it.
    if (request->region.isEmpty())
        return std::nullopt;
    return Layer{.clip = &clip,
                 .raster = raster,
                 .place = request->place,
                 .region = request->region,
                 .opacity = placement.opacity};
}

void Compositor::composeAhead(const QTransform& toPixels)
{
    const Clip* const screen = stage_.nextScreen();
    if (!screen || screen->visible())
        return;
    std::vector<Layer> layers;
    std::vector<std::function<void()>> making;
    for (const Request& request : rehearsed(*screen, toPixels)) {
        if (request.region.isEmpty())
            continue;
        auto [raster, made] = rasters_.coming(request.drawing, request.shape, request.needed);
        if (!raster)
            return; // not readied, and so not in the picture that the frame will compose
        if (made)
            making.push_back(std::move(made));
        layers.push_back({.clip = request.clip,
                          .raster = std::move(raster),
                          .place = request.place,
                          .region = request.region,
                          .opacity = request.opacity});
    }
    // The same layers at the same size are done or under way already, and starting anew would
    // throw that work away in each frame.
    if (nextScreen_ && nextScreen_->clip == screen && nextScreen_->size == picture_.size() &&
        nextScreen_->layers == layers)
        return;

    nextScreen_ = Screen{.clip = screen,
                         .layers = layers,
                         .size = picture_.size(),
                         .picture = composeInBackground(std::move(layers), std::move(making))};
}

// Gives a picture of the frame's size with these layers on the background. Failures come through
// the future too: an exception if memory runs out, even before the task starts, and with `hiding`
// an empty picture if the layers let something show through.
std::future<QImage> Compositor::composeInBackground(std::vector<Layer> layers,
                                                    std::vector<std::function<void()>> making, bool hiding)
{
    auto composed = std::make_shared<std::promise<QImage>>();
    std::future<QImage> picture = composed->get_future();
    auto pixels = std::make_shared<QImage>(pixelBlocks::image(picture_.size(), picture_.format()));
    if (pixels->isNull()) {
        composed->set_exception(std::make_exception_ptr(std::bad_alloc()));
        return picture;
    }
    crew_.start(
        [composed, layers = std::move(layers), making = std::move(making), pixels = std::move(pixels),
         background = background_, hiding](const std::atomic<bool>& ending) {
            try {
                // The missing rasters are made first, as the check and the composing below read
                // them. Looking at `ending` in between lets the task stop early.
                for (const auto& made : making) {
                    if (ending)
                        return;
                    made();
                }
                if (ending)
                    return;
                if (hiding && !hidesUnder(layers)) {
                    composed->set_value(QImage());
                    return;
                }
                // With the whole picture as its box, this gives the same bands as a frame drawn in
                // full. The strips run one after the other on this thread.
                composeInto(*pixels, layers, background, pixels->rect(), pixels->rect(), std::nullopt, true);
                composed->set_value(std::move(*pixels));
            } catch (...) {
                composed->set_exception(std::current_exception());
            }
        },
        backgroundPriority);
    return picture;
}

// Whether no pixel of the layers lets through what lies under them: the solid part of the lowest
// must cover the regions of all, and a button that sticks out over its edge makes it false. A
// picture kept in spite of that would carry the background to where something else may lie under
// the screen.
bool Compositor::hidesUnder(const std::vector<Layer>& layers)
{
    // A turned layer is sampled in other bands than those of the frames, and one that shows through lets its
    // rounding depend on what lies under it.
    if (layers.empty() || layers.front().opacity < 1 || std::ranges::any_of(layers, &Layer::resampled))
        return false;
    QRegion all;
    for (const Layer& layer : layers)
        all += layer.region;
    const Layer& lowest = layers.front();
    return all.subtracted(lowest.region & lowest.place.mapRect(lowest.raster->solid)).isEmpty();
}

// Gives the base if it is done and its layers are still the lowest of this frame. With 5 layers in
// the base and 4 unchanged, the fifth has changed and the base goes. The pointer leads into
// `base_` and is good until that is reset.
Compositor::Under Compositor::baseUnder(std::size_t unchanged)
{
    if (!base_)
        return {};
    Base& base = *base_;
    if (base.layers.size() > unchanged) { // a new size of picture has none unchanged
        base_.reset();
        return {};
    }
    if (base.making.valid()) {
        if (base.making.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return {};
        try {
            base.picture = base.making.get();
        } catch (const std::bad_alloc&) { // composed as any other frame
            base_.reset();
            return {};
        }
    }
    return {.picture = &base.picture, .layers = base.layers.size()};
}

// A screen that dissolves uncovers the layers under it anew in each frame. Once the same number of
// them has stayed unchanged for two such frames in a row, they are composed into one picture,
// which baseUnder() gives out in a later frame.
void Compositor::keepBase(std::size_t unchanged, bool dissolving)
{
    // Unless a layer of its own has changed, the base is still the same.
    if (!dissolving || (base_ && base_->layers.size() > unchanged))
        base_.reset();
    // Only once the same layers have stayed as they were in two frames of it: the first is often a new screen's.
    const bool steady =
        std::exchange(dissolvingOver_, dissolving ? std::optional(unchanged) : std::nullopt) == unchanged;
    if (!dissolving || base_ || unchanged == 0 || !steady)
        return;
    // A turned layer would be sampled in other bands than those of the frames.
    const std::span below = std::span(layers_).first(unchanged);
    if (std::ranges::any_of(below, &Layer::resampled))
        return;
    base_ = Base{.layers = {below.begin(), below.end()}, .making = composeInBackground({below.begin(), below.end()})};
}

// Takes the picture made for the next screen if it is what composing would give: the same size,
// the same layers, and a frame that draws every row. A change in a smaller box is composed as
// usual.
bool Compositor::composedAhead(const QRect& box, const std::optional<QRegion>& showing)
{
    if (!nextScreen_)
        return false;
    Screen& screen = *nextScreen_;
    const QRect whole = picture_.rect();
    // Waited for if it is still in the making, as a raster is, since it began at least a frame ago.
    bool taken = screen.size == picture_.size() && screen.layers == layers_ && box == whole &&
                 (!showing || *showing == QRegion(whole));
    if (taken) {
        try {
            picture_ = screen.picture.get();
        } catch (const std::bad_alloc&) { // composed as any other frame
            taken = false;
        }
    }
    // Until it shows, it is kept; once it does, a frame that composed it from its layers has made it stale.
    if (taken || stage_.nextScreen() != screen.clip || screen.clip->visible())
        nextScreen_.reset();
    return taken;
}

// Pairs the layers by clip and tells what changed in each. An entry without a value is a layer
// that is the same in both frames; `area` is what to draw again, and `kept` the part that shows as
// before. `now` runs along the new layers, `before` along those of the last frame.
Compositor::Difference Compositor::differenceTo(const std::vector<Layer>& layers) const
{
    std::vector<std::optional<Change>> now(layers.size());
    std::vector<std::optional<Change>> before(layers_.size());
    bool dissolving = false;
    // Measured against the box around a change, so scattered pieces count like a full area. In a
    // picture of 1600 by 1200 it is 480,000 pixels.
    const qsizetype large = qsizetype(picture_.width()) * picture_.height() / 4;

    // The same clip's layer before and after.
    const auto compare = [&](std::size_t after, std::size_t was) {
        const Layer& shown = layers[after];
        const Layer& drawn = layers_[was];
        if (shown == drawn)
            return;
        // A layer that shows more or less of itself, as a screen that dissolves, changes only there.
        if (shown.raster == drawn.raster && shown.place == drawn.place && shown.opacity == drawn.opacity) {
            // A region that grows from columns 0 to 99 to columns 0 to 149 has the area 100 to 149
            // and keeps 0 to 99. The area goes into `now` alone, while both get the kept part,
            // where the layer goes on hiding what is under it.
            const QRegion difference = shown.region.xored(drawn.region);
            const QRect box = difference.boundingRect();
            dissolving |= qsizetype(box.width()) * box.height() >= large;
            now[after] = Change{.area = difference, .kept = shown.region & drawn.region};
            before[was] = Change{.kept = now[after]->kept};
            return;
        }
        now[after] = Change{.area = shown.region.boundingRect()};
        before[was] = Change{.area = drawn.region.boundingRect()};
    };

    // Most frames have the same clips in the same order, which pair off without a lookup.
    std::size_t paired = 0;
    for (; paired < std::min(layers.size(), layers_.size()) && layers[paired].clip == layers_[paired].clip; ++paired)
        compare(paired, paired);

    std::unordered_map<const Clip*, std::size_t> gone;
    for (std::size_t index = paired; index < layers_.size(); ++index)
        gone[layers_[index].clip] = index;
    // One that has come in front of another that was in front of it changes more than itself.
    std::optional<std::size_t> lastBefore;
    for (std::size_t index = paired; index < layers.size(); ++index) {
        const auto was = gone.find(layers[index].clip);
        if (was == gone.end()) {
            now[index] = Change{.area = layers[index].region.boundingRect()};
            continue;
        }
        // With A B C before and B C A now, B and C are compared as usual. A, whose old index 0 is
        // below 2, is drawn again in both places, for it now covers what covered it.
        if (lastBefore && was->second < *lastBefore) {
            now[index] = Change{.area = layers[index].region.boundingRect()};
            before[was->second] = Change{.area = layers_[was->second].region.boundingRect()};
        } else {
            compare(index, was->second);
            lastBefore = was->second;
        }
        gone.erase(was);
    }
    for (const auto& [clip, index] : gone)
        before[index] = Change{.area = layers_[index].region.boundingRect()};
    QRect box;
    for (const auto* changes : {&now, &before})
        for (const std::optional<Change>& change : *changes)
            box |= change ? change->area.boundingRect() : QRect();
    return {.now = std::move(now), .before = std::move(before), .box = box, .dissolving = dissolving};
}

// Gives the part of the changes that no solid layer above them hides. `changes` has one entry for
// each layer. draw() asks for the new layers and for the old, as a change matters where it shows
// in either.
QRegion Compositor::unhidden(const std::vector<Layer>& layers, const std::vector<std::optional<Change>>& changes)
{
    const auto lowest =
        std::ranges::find_if(changes, [](const auto& change) { return change && !change->area.isEmpty(); });
    if (lowest == changes.end())
        return {};
    const auto first = std::size_t(lowest - changes.begin());
    // For each layer, the box around the changes below it, which is all that what it hides can matter to.
    std::vector<QRect> below(layers.size() + 1);
    for (std::size_t index = first; index < layers.size(); ++index)
        below[index + 1] = below[index] | (changes[index] ? changes[index]->area.boundingRect() : QRect());

    // From the top down: where a layer is solid, and shows as it did, it hides what changed under it; but not under a
    // turned one, which is drawn again there, and whose rounding depends on the bands that it is drawn in.
    QRegion shown;
    QRegion hidden;
    QRegion turned;
    // With a change in columns 0 to 99 under an unchanged layer that is solid in 0 to 59, the
    // upper layer hides 0 to 59 and the lower one adds 60 to 99. A layer's change is added before
    // its solid part, so it does not hide itself.
    for (std::size_t index = layers.size(); index-- > first;) {
        const Layer& layer = layers[index];
        const std::optional<Change>& change = changes[index];
        if (change)
            shown += hidden.isEmpty() ? change->area : change->area.subtracted(hidden);
        if (layer.resampled())
            turned += layer.region.boundingRect();
        if (layer.opacity < 1 || layer.resampled() || layer.raster->solid.isEmpty() ||
            (change && change->kept.isEmpty()))
            continue;
        if (const QRect solid = layer.place.mapRect(layer.raster->solid) & below[index]; !solid.isEmpty())
            hidden += ((change ? change->kept : layer.region) & solid).subtracted(turned);
    }
    return shown;
}

// Finds the rows of the box in which a changed layer shows, so that a costly turned picture is not
// drawn behind opaque ones. No value means that the rows are not limited; an empty region means
// that the change shows in none of them.
std::optional<QRegion> Compositor::rowsShowing(const std::vector<Layer>& layers, const QRect& box)
{
    if (!opaqueRows_.empty()) {
        std::unordered_set<const Raster*> used;
        for (const Layer& layer : layers)
            used.insert(layer.raster.get());
        // An entry shares its raster, and would keep it alive after the last layer that uses it.
        std::erase_if(opaqueRows_, [&](const auto& entry) { return !used.contains(entry.first); });
    }

    const auto anyTurned = [](const std::vector<Layer>& list) { return std::ranges::any_of(list, &Layer::resampled); };
    if (box.isEmpty() || (!anyTurned(layers) && !anyTurned(layers_)))
        return std::nullopt;

    std::unordered_map<const Clip*, const Layer*> before;
    for (const Layer& layer : layers_)
        before[layer.clip] = &layer;
    std::unordered_map<const Clip*, const Layer*> after;
    for (const Layer& layer : layers)
        after[layer.clip] = &layer;
    const auto kept = [](const std::unordered_map<const Clip*, const Layer*>& others, const Layer& layer) {
        const auto other = others.find(layer.clip);
        return other != others.end() && *other->second == layer;
    };
    // Only a turned picture is costly enough to look for what hides it.
    const auto turned = [&](const std::vector<Layer>& list, const auto& others) {
        return std::ranges::any_of(list, [&](const Layer& layer) { return layer.resampled() && !kept(others, layer); });
    };
    // Limiting the rows changes the bounds of the clip, on which the rounding of a turned picture
    // depends unless it is sheared. One that is not sheared therefore leaves the rows unlimited.
    if ((!turned(layers, before) && !turned(layers_, after)) ||
        std::ranges::any_of(layers, [](const Layer& layer) { return layer.resampled() && !sheared(layer.place); }))
        return std::nullopt;

    std::vector<bool> shows(std::size_t(box.height()));
    // From the top down, so that what hides a changed layer is known when it comes.
    const auto sweep = [&](const std::vector<Layer>& list, const auto& others) {
        // Layers below the lowest changed one have no bearing on it, so the sweep ends there. An
        // unchanged layer hides with its opaque runs; a changed one flags the rows in which some
        // column of it is uncovered.
        const auto lowest = std::ranges::find_if(list, [&](const Layer& layer) { return !kept(others, layer); });
        Hidden hidden(box);
        for (auto layer = list.rbegin(); layer != std::make_reverse_iterator(lowest); ++layer) {
            const QRect area = layer->region.boundingRect() & box;
            if (kept(others, *layer)) {
                // The region must be one rectangle, since the runs are cut to its bounding box
                // alone, and gaps in it would count as hiding.
                if (layer->opacity == 1 && !layer->resampled() && layer->region.rectCount() == 1)
                    hideBehind(*layer, area, hidden);
                continue;
            }
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (!hidden.covers(y, area.left(), area.right()))
                    shows[std::size_t(y - box.top())] = true;
        }
    };
    // Both frames count: a row is drawn where a change shows now or showed before.
    sweep(layers, before);
    sweep(layers_, after);

    QRegion rows;
    // Joins neighbouring rows: with rows 1, 2 and 4 flagged it gives 1 to 2 and 4. The row that
    // ends a run is known not to show, so the last step passes over it.
    for (int y = 0; y < box.height();) {
        const int first = y;
        while (y < box.height() && shows[std::size_t(y)])
            ++y;
        if (y > first)
            rows += QRect(box.left(), box.top() + first, box.width(), y - first);
        ++y;
    }
    return rows;
}

// Marks the opaque run of each row in the area, which the caller has cut to the box of `hidden`;
// cutting the runs to the area keeps them inside it. A row without opaque pixels comes as (0, -1)
// and stays an empty range wherever the layer lies.
void Compositor::hideBehind(const Layer& layer, const QRect& area, Hidden& hidden)
{
    const Runs* const runs = area.isEmpty() ? nullptr : opaqueRowsOf(layer.raster);
    if (!runs)
        return;
    const QPoint origin = layer.place.map(layer.raster->area.topLeft());
    for (int y = std::max(area.top(), origin.y()); y <= std::min(area.bottom(), origin.y() + int(runs->size()) - 1);
         ++y) {
        const auto [first, last] = (*runs)[std::size_t(y - origin.y())];
        hidden.cover(y, std::max(first + origin.x(), area.left()), std::min(last + origin.x(), area.right()));
    }
}

// Null means that the runs are not known yet or could not be stored. The layer then hides nothing,
// and at worst more rows are drawn than show.
const Compositor::Runs* Compositor::opaqueRowsOf(const std::shared_ptr<const Raster>& raster)
{
    const auto [entry, added] = opaqueRows_.try_emplace(raster.get());
    if (added) {
        // Read in the background, since the first frame can do without it.
        auto found = std::make_shared<std::promise<Runs>>();
        // Sharing the raster keeps its address, which is the key, from being used for another
        // while the entry lasts.
        entry->second = {.raster = raster, .runs = found->get_future().share()};
        crew_.start(
            [raster, found](const std::atomic<bool>& /*ending*/) {
                try {
                    found->set_value(opaqueRunsOf(raster->image));
                } catch (...) {
                    found->set_exception(std::current_exception());
                }
            },
            backgroundPriority);
    }
    const std::shared_future<Runs>& runs = entry->second.runs;
    if (runs.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    try {
        return &runs.get();
    } catch (const std::bad_alloc&) { // and so drawn again wherever it may show
        return nullptr;
    }
}

// Draws the changed part into the picture and gives what was drawn. Bands fix the coordinates in
// which turned layers are sampled, and strips share out the work. `showing` narrows the rows, and
// `under` is a picture to start from in place of the background.
QRegion Compositor::composeInto(QImage& picture, std::span<const Layer> layers, const QColor& background,
                                const QRegion& changed, const QRect& box, const std::optional<QRegion>& showing,
                                bool onThisThread, const QImage* under)
{
    if (changed.isEmpty())
        return {};
    const int threads = QThread::idealThreadCount();
    const int bands = std::min(1 + box.width() * box.height() / pixelsPerBand, threads);
    const auto bandRows = [&](int band) {
        // Multiplied before it is divided, so that the bands meet without gaps: 100 rows in 3
        // bands begin at 0, 33 and 66.
        const int top = box.top() + box.height() * band / bands;
        return QRect(0, top, picture.width(), box.top() + box.height() * (band + 1) / bands - top);
    };
    std::vector<std::pair<int, QRect>> parts; // of a band, the rows of it to draw
    int height = 0;
    for (int band = 0; band < bands; ++band) {
        const QRect rows = bandRows(band);
        for (const QRect& part : showing ? *showing& rows : QRegion(rows)) {
            parts.emplace_back(band, QRect(0, part.top(), picture.width(), part.height()));
            height += part.height();
        }
    }
    // Each part is drawn in strips side by side, each in the coordinates of its band, where a turned layer is sampled
    // alike however the band is split. Turned pictures are costly, so their rows are shared among all threads.
    std::vector<std::pair<int, QRect>> strips;
    for (const auto& [band, rows] : parts) {
        // A band gets no more pieces than its share of the threads, at most 2 with 8 threads and 3
        // bands. As there are no more bands than threads, the share is at least 1.
        const int pieces = std::min(1 + box.width() * rows.height() / pixelsPerStrip, threads / bands);
        // With limited rows, the height of all parts is spread over the threads: 100 rows for 8
        // threads make strips of 13, rounded up.
        const int strip =
            showing ? std::max(1, (height + threads - 1) / threads) : (rows.height() + pieces - 1) / pieces;
        for (int top = rows.top(); top <= rows.bottom(); top += strip)
            strips.emplace_back(band, QRect(0, top, rows.width(), std::min(strip, rows.bottom() + 1 - top)));
    }

    // Fetched once before the threads start, since `bits()` detaches an image whose pixels are
    // shared.
    uchar* const bits = picture.bits();
    const auto composeStrip = [&](std::size_t index) {
        const auto& [band, strip] = strips[index];
        const QRect rows = bandRows(band);
        // The image wraps rows of the picture in place. Strips of one band wrap the same rows, and
        // stay apart because each draws within `changed & strip`.
        composeBand(QImage(bits + rows.top() * picture.bytesPerLine(), rows.width(), rows.height(), picture.format()),
                    rows.topLeft(), changed & strip, layers, background, under);
    };
    if (onThisThread)
        for (std::size_t index = 0; index < strips.size(); ++index)
            composeStrip(index);
    else
        inParallel(strips.size(), composeStrip);
    return showing ? changed & *showing : changed;
}

// `corner` is where the band lies in the picture. `open` is in the picture's coordinates and
// shrinks by what solid layers cover, so the pixels under these are not drawn at all.
void Compositor::composeBand(QImage band, QPoint corner, QRegion open, std::span<const Layer> layers,
                             const QColor& background, const QImage* under)
{
    // From the top down, to find what shows; then from the bottom up, to draw it.
    std::vector<std::pair<const Layer*, QRegion>> showing;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (!open.boundingRect().intersects(layer->region.boundingRect()))
            continue;
        const QRegion shown = open & layer->region;
        if (shown.isEmpty())
            continue;
        showing.emplace_back(&*layer, shown);
        if (layer->opacity == 1 && !layer->resampled() && !layer->raster->solid.isEmpty())
            open -= shown & layer->place.mapRect(layer->raster->solid);
    }
    std::ranges::reverse(showing);

    QPainter painter(&band);
    painter.translate(-corner);
    // Source mode overwrites what the last frame left; blended over it, a translucent background
    // would build up from frame to frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : open)
        if (under)
            painter.drawImage(part.topLeft(), *under, part);
        else
            painter.fillRect(part, background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    for (const auto& [layer, shown] : showing) {
        const Raster& raster = *layer->raster;
        painter.setOpacity(layer->opacity);
        if (layer->resampled()) {
            painter.save();
            painter.setClipRegion(shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Combined with the shift by the corner, not set in its place. The clip comes before
            // it, as `shown` is in the picture's coordinates and not in the raster's.
            painter.setWorldTransform(layer->place, true);
            painter.drawImage(raster.area.topLeft(), raster.image);
            painter.restore();
            continue;
        }
        // Whole pixels are copied: with the layer's origin at column 90, column 95 of the picture
        // comes from column 5 of the image.
        const QPoint origin = layer->place.map(raster.area.topLeft());
        for (const QRect& part : shown)
            painter.drawImage(part.topLeft(), raster.image, part.translated(-origin));
    }
}

// A new compositor has no last frame to compare with, so this one draw covers the whole picture.
// QImage shares its pixels by reference count, so the result outlives the compositor.
QImage snapshot(Stage& stage, QSize pixels, const QRectF& view, const QColor& background)
{
    Compositor compositor(stage, view, background);
    compositor.draw(pixels);
    return compositor.picture();
}

} // namespace slot
