#pragma once

#include "core/Scope.h"
#include "stage/Stage.h"

#include <map>

namespace slot {

/// How many lines each of the five line buttons stands for, from left to right.
using LineButtons = std::array<int, 5>;

/// The row of buttons below the reels. It holds no game logic: whichever screen is in front binds it.
class Button : Pinned {
public:
    struct Table {
        LineButtons lines;
        QRectF reelClick; ///< an unseen button over the reels, on the reel screen
    };

    using HandlerRecord = Callback;

    /// Makes no button yet.
    Button(Clip& root, Clip& game_reel, const Table& table);

    void init(bool withCash);
    /// Adds `cash` to a row that was made without it.
    void addKassa();

    const LineButtons& lines() const { return table_.lines; }
    /// The name of a line button, counted from 0 at the left.
    QString line(std::size_t index) const { return "line" + QString::number(lines().at(index)); }

    /// Replaces both of the button's handlers.
    void add_event(const QString& name, HandlerRecord onDown, HandlerRecord onUp = nullptr);
    void remove_events();

    void enable(const QString& name) { set_enabled(buttons_.at(name), true); }
    void disable(const QString& name) { set_enabled(buttons_.at(name), false); }
    void enable_all();
    void disable_all();

    /// Saves the row, one level deep, and leaves it unbound and disabled.
    void push();
    void pop();

private:
    struct Key {
        Clip* clip;
        bool enabled = true;
        HandlerRecord onDown;
        HandlerRecord onUp;
    };

    void set_enabled(Key& key, bool state);
    void make_button(const QString& name, QPointF place);
    void wire(Clip& clip);

    Clip& root_;
    Clip& game_reel_;
    const Table& table_;
    std::map<QString, Key> buttons_;
    std::map<QString, Key> store_events_;
    /// The faces of the disabled buttons, as they look once enabled: a bonus may enable one long after it last showed.
    std::map<const Clip*, std::unique_ptr<Clip>> upFaces_;
    Scope scope_;
};

} // namespace slot
