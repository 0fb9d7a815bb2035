#pragma once

#include "stage/Lettering.h"

#include <QEasingCurve>
#include <QMap>

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace slot {

class Picture;
class Pictures;
struct Markup;

/// What a key can change. Those before `hidden` are numbers that pass smoothly from key to key.
enum class Property { x, y, rotate, scale, sx, sy, alpha, frame, hidden, src, text };
using Value = std::variant<double, const Picture*, QString>;

/// The value of every property.
class Pose {
public:
    Value& operator[](Property property) { return values_[std::size_t(property)]; }
    const Value& operator[](Property property) const { return values_[std::size_t(property)]; }
    double number(Property property) const { return std::get<double>((*this)[property]); }

private:
    std::array<Value, 11> values_{0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, (const Picture*)nullptr, QString()};
};

/// A pose as the few values that differ from those of a new one: a design holds one for each of its thousands of
/// parts.
class Changes {
public:
    /// Of that property, the value that differs, or the one of a new pose.
    const Value& operator[](Property property) const;
    void set(Property property, Value value);
    Pose pose() const;

private:
    std::vector<std::pair<Property, Value>> changed_;
};

/// The key poses of a clip.
struct Timeline {
    struct Key {
        int frame = 1;
        std::optional<QEasingCurve::Type> ease = QEasingCurve::Linear; ///< none for a jump
    };

    /// One property of one descendant, with a value for each key: numbers, but for a picture or a text.
    struct Track {
        Track(std::vector<std::size_t> to, Property of, const Value& rest, std::size_t keys);

        bool numeric() const { return property < Property::src; }
        /// The value at that key.
        Value operator[](std::size_t key) const;
        /// A value for a new key, and the value at the last.
        void add(const Value& value);
        void setLast(Value value);

        std::vector<std::size_t> path;
        Property property;
        std::vector<double> numbers;
        std::vector<Value> values; ///< of a picture or a text
    };

    /// Where a frame lies: on or after one key, and how far on the way to the next.
    struct Moment {
        std::size_t key = 0;
        double progress = 0;
    };

    std::vector<Key> keys; ///< none but for a design with keys of its own, whose first is the rest pose
    std::vector<Track> tracks;

    Moment momentOf(int frame) const;
    static Value valueAt(const Track& track, Moment moment);
};

struct SliderRange {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    double value = 0;
};

/// A clip's design, checked and ready to be made any number of times. docs/assets.md describes the source form.
struct Blueprint {
    enum class Kind { clip, group, picture, text };

    Kind kind = Kind::clip;
    QString name;
    Changes rest;
    QPointF pivot;
    QSizeF size;
    std::optional<QRectF> hit;
    std::optional<QRectF> mask;
    std::vector<std::pair<int, int>> presence; ///< ranges of the parent's frames; all of them when empty

    int frames = 1;
    QMap<QString, int> labels;
    double fps = 30;
    bool loop = false;
    bool autoplay = false;
    bool stamp = false; ///< turned and scaled as pixels, not drawn anew
    std::optional<SliderRange> slider;
    std::shared_ptr<const Lettering> lettering;

    std::vector<Blueprint> children;
    Timeline timeline;

    /// From markup whose bases have been filled in.
    static Blueprint from(const Markup& markup, Pictures& pictures);

    void addKey(const Markup& key, Pictures& pictures);
    bool presentOn(int frame) const;
};

/// "2-4,7" as ranges; empty if it is anything else.
std::vector<std::pair<int, int>> parseRanges(const QString& text);

} // namespace slot
