/*
 * Turns the markup of a clip into a checked design, and answers what that design looks like on a
 * given frame. Attributes become the rest pose and the settings of a part, child elements become
 * its parts, and only then are the key elements read, since they name those parts and start from
 * their rest values. Each track holds one value for every key, so a single key index serves all
 * tracks. To show a frame, `momentOf` finds the key and the progress towards the next, and
 * `valueAt` blends a track between them. Whatever is wrong in the source is thrown as an error of
 * the element at fault.
 */
#include "stage/Blueprint.h"

#include "stage/Markup.h"
#include "stage/Pictures.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace slot {
namespace {

using Path = std::vector<std::size_t>;

/// Reads the words of one element, and blames that element for whatever is wrong with them.
class Reader {
public:
    Reader(const Markup& markup, Pictures& pictures) : markup_(markup), pictures_(pictures) {}

    /// The place of a word among the allowed ones.
    int choice(const QString& word, const QStringList& allowed) const
    {
        if (!allowed.contains(word))
            throw markup_.error('"' + word + "\" is none of " + allowed.join(", "));
        return int(allowed.indexOf(word));
    }

    double number(const QString& word) const
    {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok)
            throw markup_.error('"' + word + "\" is not a number");
        return value;
    }

    template <std::size_t count>
    std::array<double, count> numbers(const QString& text) const
    {
        // Runs of spaces count as one, so "10   20" is two words. An empty text still gives one
        // empty word, and so fails either here or as a number.
        const QStringList words = text.simplified().split(' ');
        if (words.size() != count)
            throw markup_.error(QString("\"%1\" is not %2 numbers").arg(text).arg(count));
        std::array<double, count> values{};
        std::ranges::transform(words, values.begin(), [this](const QString& word) { return number(word); });
        return values;
    }

    template <typename T, std::size_t count>
    T compound(const QString& text) const
    {
        // The words fill the members in the order of their declaration: "0 10 1 5" read as a
        // SliderRange is minimum 0, maximum 10, step 1 and value 5.
        return std::apply([](auto... values) { return T{values...}; }, numbers<count>(text));
    }

    QColor color(const QString& word) const
    {
        const QColor value(word);
        if (!value.isValid())
            throw markup_.error('"' + word + "\" is not a colour");
        return value;
    }

    static std::optional<Property> property(const QString& word)
    {
        // The index is cast to a Property, so these names must stand in the order of the enum:
        // "alpha" is at 6, as is Property::alpha.
        static const QStringList names = QString("x y rotate scale sx sy alpha frame hidden src text").split(' ');
        const auto index = names.indexOf(word);
        return index < 0 ? std::nullopt : std::optional(Property(index));
    }

    Value value(Property property, QString word) const
    {
        // A picture is kept as a pointer to what `pictures_` gives, so that picture must last as
        // long as the design. In a text, a backslash followed by n becomes a line break. All else,
        // `hidden` included, is a number.
        if (property == Property::src)
            return &pictures_.get(markup_.fullSource(word));
        if (property == Property::text)
            return word.replace("\\n", "\n");
        return number(word);
    }

    bool readPlacement(Blueprint& design, const QString& key, const QString& text) const
    {
        // The words that a key can set are tried first, and are accepted on every kind of element.
        // False stands both for an unknown key and for a range list that does not parse; the
        // caller reports the two alike.
        if (const auto posed = property(key))
            design.rest.set(*posed, value(*posed, text));
        else if (key == "name")
            design.name = text;
        else if (key == "pivot")
            design.pivot = compound<QPointF, 2>(text);
        else if (key == "hit")
            design.hit = compound<QRectF, 4>(text);
        else if (key == "stamp")
            design.stamp = number(text) != 0;
        else if (key == "on")
            return !(design.presence = parseRanges(text)).empty();
        else
            return false;
        return true;
    }

    bool readContainer(Blueprint& design, const QString& key, const QString& text) const
    {
        // False here too means either an unknown key or a value out of range, such as no frames or
        // a rate of zero. Labels are pairs like "open=1 shut=9", each giving a name its frame.
        if (key == "size")
            design.size = compound<QSizeF, 2>(text);
        else if (key == "mask")
            design.mask = compound<QRectF, 4>(text);
        else if (key == "frames")
            return (design.frames = int(number(text))) > 0;
        else if (key == "fps")
            return (design.fps = number(text)) > 0;
        else if (key == "loop")
            design.loop = number(text) != 0;
        else if (key == "autoplay")
            design.autoplay = number(text) != 0;
        else if (key == "slider") {
            design.slider = compound<SliderRange, 4>(text);
            // The step must move forward and the range must have some width; the starting value is
            // not compared with either end.
            return design.slider->step > 0 && design.slider->minimum < design.slider->maximum;
        } else if (key == "labels")
            for (const QString& label : text.simplified().split(' '))
                design.labels[label.section('=', 0, 0)] = int(number(label.section('=', 1)));
        else
            return false;
        return true;
    }

    bool readLettering(Lettering& style, const QString& key, const QString& text) const
    {
        // A colour, then a number: "red 2". The alignment further down uses the place in its list,
        // halved, so left is 0, center 0.5 and right 1.
        const auto edge = [&] { return Lettering::Edge{color(text.section(' ', 0, 0)), number(text.section(' ', 1))}; };
        if (key == "box")
            style.box = compound<QRectF, 4>(text);
        else if (key == "font")
            style.font = text;
        else if (key == "size")
            return (style.size = number(text)) > 0;
        else if (key == "spacing")
            style.spacing = number(text);
        else if (key == "bold")
            style.bold = number(text) != 0;
        else if (key == "italic")
            style.italic = number(text) != 0;
        else if (key == "wrap")
            style.wrap = number(text) != 0;
        else if (key == "align")
            style.align = choice(text, {"left", "center", "right"}) / 2.0;
        else if (key == "valign")
            style.top = choice(text, {"middle", "top"}) == 1;
        else if (key == "outline")
            style.outline = edge();
        else if (key == "shadow")
            style.shadow = edge();
        else if (key == "color") {
            // The colours listed replace those already there instead of following them.
            style.colors.clear();
            for (const QString& word : text.simplified().split(' '))
                style.colors.append(color(word));
        } else
            return false;
        return true;
    }

private:
    const Markup& markup_;
    Pictures& pictures_;
};

/// The child of that name, also inside groups; the way to it is added to `path`.
const Blueprint* find(const Blueprint& parent, const QString& name, Path& path)
{
    // A direct child wins over one of the same name inside a group, even if the group comes
    // earlier.
    const auto direct = std::ranges::find(parent.children, name, &Blueprint::name);
    if (direct != parent.children.end()) {
        path.push_back(direct - parent.children.begin());
        return &*direct;
    }
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].kind != Blueprint::Kind::group)
            continue;
        // Added before looking inside and removed again if nothing is found, so the path holds
        // only the steps that lead there. A part that is first in the group at index 2 gives 2, 0.
        path.push_back(i);
        if (const Blueprint* found = find(parent.children[i], name, path))
            return found;
        path.pop_back();
    }
    return nullptr;
}

/// The track of a descendant's property; a new one has had the rest value at every key so far.
Timeline::Track& trackOf(Blueprint& design, const QString& target, Property property, const Markup& key)
{
    Path path;
    const Blueprint* part = &design;
    // Each name is looked up in the part found before it, while `path` keeps growing. Groups need
    // not be named, but a part inside a child clip does need that clip's name and a dot.
    for (const QString& name : target.split('.'))
        if (part = find(*part, name, path); !part)
            throw key.error("nothing is named " + target);

    auto& tracks = design.timeline.tracks;
    for (Timeline::Track& track : tracks)
        if (track.path == path && track.property == property)
            return track;
    // The count includes the key being read, which `addKey` has already appended, so the new track
    // is as long as the others. The reference returned holds only until another track is added.
    return tracks.emplace_back(path, property, part->rest[property], design.timeline.keys.size());
}

/// The key that a new one starts from. The first of all is the rest pose.
std::size_t startingKey(const Timeline& timeline, const Markup& key)
{
    const QString from = key.attributes.value("from");
    if (from == "rest")
        return 0;
    // Goes from the latest key back, so without a "from" the last key is taken at once, and of
    // several keys with the same frame the latest wins. Frames are compared as text, so "05" does
    // not match 5.
    for (std::size_t i = timeline.keys.size(); i-- > 0;)
        if (from.isEmpty() || QString::number(timeline.keys[i].frame) == from)
            return i;
    throw key.error("no earlier key on frame " + from);
}

} // namespace

const Value& Changes::operator[](Property property) const
{
    // Stands in for whatever was never set, so the reference returned is good in both cases,
    // though one to a changed value lasts only until the next `set`.
    static const Pose unchanged;
    const auto changed = std::ranges::find(changed_, property, &std::pair<Property, Value>::first);
    return changed == changed_.end() ? unchanged[property] : changed->second;
}

void Changes::set(Property property, Value value)
{
    // Replaces an earlier entry, so each property occurs at most once and the search in the
    // operator above finds the latest value.
    const auto changed = std::ranges::find(changed_, property, &std::pair<Property, Value>::first);
    if (changed == changed_.end())
        changed_.emplace_back(property, std::move(value));
    else
        changed->second = std::move(value);
}

Pose Changes::pose() const
{
    Pose pose;
    for (const auto& [property, value] : changed_)
        pose[property] = value;
    return pose;
}

Timeline::Moment Timeline::momentOf(int frame) const
{
    static const std::array<QEasingCurve, 4> curves{QEasingCurve::Linear, QEasingCurve::InQuad, QEasingCurve::OutQuad,
                                                    QEasingCurve::InOutQuad};
    if (keys.empty())
        return {};
    // Finds the first key after the frame; the one before it is the last on or before the frame.
    // There is such a key for every frame from 1 on, as the rest pose sits on frame 1. If another
    // key shares that frame, the later one is taken.
    const auto next = std::ranges::upper_bound(keys, frame, {}, &Key::frame);
    const auto key = std::prev(next);
    Moment moment{.key = std::size_t(key - keys.begin())};
    // The easing belongs to the key being approached. Between keys on 1 and 11, frame 6 is half
    // way, which InQuad turns into 0.25. A key without easing leaves the progress at 0, so the old
    // value holds until its frame.
    if (next != keys.end() && next->ease) {
        // Found without a check for the end: `addKey` stores only these four types, and a new Key
        // has the first.
        const auto curve = std::ranges::find(curves, *next->ease, &QEasingCurve::type);
        moment.progress = curve->valueForProgress(double(frame - key->frame) / (next->frame - key->frame));
    }
    return moment;
}

Timeline::Track::Track(std::vector<std::size_t> to, Property of, const Value& rest, std::size_t keys)
    : path(std::move(to)), property(of)
{
    for (std::size_t key = 0; key < keys; ++key)
        add(rest);
}

Value Timeline::Track::operator[](std::size_t key) const
{
    // Only one of the two lists is ever filled, depending on the property, and its length is the
    // number of keys.
    return numeric() ? Value(numbers[key]) : values[key];
}

void Timeline::Track::add(const Value& value)
{
    if (numeric())
        numbers.push_back(std::get<double>(value));
    else
        values.push_back(value);
}

void Timeline::Track::setLast(Value value)
{
    if (numeric())
        numbers.back() = std::get<double>(value);
    else
        values.back() = std::move(value);
}

Value Timeline::valueAt(const Track& track, Moment moment)
{
    // Progress is above 0 only when a next key exists, so the access to `key + 1` below stays
    // within the list. From `hidden` on, values do not blend but change when their key is reached.
    // Between 10 and 30, a progress of 0.25 gives 15.
    if (moment.progress == 0 || track.property >= Property::hidden)
        return track[moment.key];
    return std::lerp(track.numbers[moment.key], track.numbers[moment.key + 1], moment.progress);
}

Blueprint Blueprint::from(const Markup& markup, Pictures& pictures)
{
    const Reader reader(markup, pictures);
    Blueprint design;
    // The place in this list becomes the Kind, so both must keep the same order. A key element is
    // no part and is refused here.
    design.kind = Kind(reader.choice(markup.tag, {"clip", "group", "picture", "text"}));
    std::optional<Lettering> lettering;
    if (design.kind == Kind::text) {
        lettering.emplace();
        design.rest.set(Property::text, reader.value(Property::text, markup.text));
    }

    for (const auto& [key, text] : markup.attributes.asKeyValueRange()) {
        // The first reader that understands the word ends the search. "size" means the lettering's
        // size on a text and the extents on a clip or group; a picture takes neither.
        const bool understood = reader.readPlacement(design, key, text) ||
                                (lettering && reader.readLettering(*lettering, key, text)) ||
                                (design.kind <= Kind::group && reader.readContainer(design, key, text));
        if (!understood)
            throw markup.error(QString("<%1> cannot have %2=\"%3\"").arg(markup.tag, key, text));
    }
    // Checked after the loop, since the box may come anywhere among the attributes.
    if (lettering && lettering->box.isEmpty())
        throw markup.error("a text needs a box");
    if (lettering)
        design.lettering = std::make_shared<const Lettering>(std::move(*lettering));
    if (design.kind == Kind::picture && !markup.attributes.contains("src"))
        throw markup.error("a picture needs a src");

    // All parts go in before the first key is read. Tracks find them by index, so their order must
    // not change afterwards.
    for (const Markup& child : markup.children)
        if (child.tag != "key")
            design.children.push_back(from(child, pictures));
    for (const Markup& child : markup.children)
        if (child.tag == "key")
            design.addKey(child, pictures);
    // A design lasts as long as the program, and each class holds thousands of parts.
    design.children.shrink_to_fit();
    design.timeline.keys.shrink_to_fit();
    design.timeline.tracks.shrink_to_fit();
    for (Timeline::Track& track : design.timeline.tracks) {
        track.numbers.shrink_to_fit();
        track.values.shrink_to_fit();
    }
    return design;
}

void Blueprint::addKey(const Markup& key, Pictures& pictures)
{
    const Reader reader(key, pictures);

    const int frame = int(reader.number(key.attributes.value("frame")));
    // The rest pose does not count here, so the first key written may lie on frame 1. After that,
    // each frame must be higher than the one before, which keeps `momentOf` from dividing by zero.
    if (frame < 1 || (timeline.keys.size() > 1 && frame <= timeline.keys.back().frame))
        throw key.error("keys go in the order of their frames");
    // A group has no such limit, because it follows the frames of the clip around it.
    if (kind == Kind::clip && frame > frames)
        throw key.error("the key lies beyond the clip's last frame");

    // The fifth place is left empty on purpose: it belongs to "hold", the jump.
    const std::array<std::optional<QEasingCurve::Type>, 5> eases{QEasingCurve::Linear, QEasingCurve::InQuad,
                                                                 QEasingCurve::OutQuad, QEasingCurve::InOutQuad};
    const int ease = reader.choice(key.attributes.value("ease", "linear"), {"linear", "in", "out", "inout", "hold"});
    if (timeline.keys.empty())
        timeline.keys.emplace_back(); // the rest pose
    // Looked up before the new key is appended, so that the last key is still the previous one.
    const std::size_t start = startingKey(timeline, key);
    timeline.keys.push_back({frame, eases[ease]});
    // Every track gets a value for the new key, copied from the key it starts from. What the key
    // does not mention therefore stays as it was there.
    for (Timeline::Track& track : timeline.tracks)
        track.add(track[start]);

    // A word alone names the part that the settings after it apply to, until the next such word. A
    // value may be quoted to hold spaces: in "arm x=5; label text='a b'", the 5 is the third
    // capture and "a b" the second, so the last captured index tells the forms apart.
    static const QRegularExpression token(R"(([^\s;=]+)(?:=(?:'([^']*)'|([^\s;]*)))?)");
    QString target;
    for (const QRegularExpressionMatch& match : token.globalMatch(key.text)) {
        if (match.lastCapturedIndex() == 1) {
            target = match.captured(1);
            continue;
        }
        const auto property = Reader::property(match.captured(1));
        if (!property || target.isEmpty())
            throw key.error("a key cannot set " + match.captured(0));
        // Writes over the value just copied in for this key, or over the rest value if the track
        // is new.
        trackOf(*this, target, *property, key)
            .setLast(reader.value(*property, match.captured(match.lastCapturedIndex())));
    }
}

bool Blueprint::presentOn(int frame) const
{
    return presence.empty() ||
           std::ranges::any_of(presence, [frame](auto range) { return range.first <= frame && frame <= range.second; });
}

std::vector<std::pair<int, int>> parseRanges(const QString& text)
{
    std::vector<std::pair<int, int>> ranges;
    for (const QString& range : text.split(',')) {
        // "2-4" gives 2 and 4, and "7" gives 7 for both ends, since its first and last sections
        // are the same. A word that is no number reads as 0 and fails the test below, which
        // discards the whole list.
        const auto [first, last] =
            ranges.emplace_back(range.section('-', 0, 0).toInt(), range.section('-', -1).toInt());
        if (first < 1 || last < first)
            return {};
    }
    return ranges;
}

} // namespace slot
