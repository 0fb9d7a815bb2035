/*
 * Makes the row of buttons and turns pointer events into calls of whatever handlers are bound at
 * that moment. Each button's state is one `Key` in a map, and the pointer callbacks hold
 * references to it. `init` has to run before buttons are bound or enabled by name. Screens that
 * borrow the row can save it with `push` and get it back with `pop`.
 */
#include "game/reel/Button.h"

namespace slot {
namespace {

// Frame numbers of the button clips, which count from 1.
enum Look { up = 1, held, disabled };

constexpr double rowY = 534;
constexpr double lineY = 542;
constexpr std::array lineX{181.95, 252.45, 321.95, 392.45, 458.95};
constexpr double roomForCash = 40;

void call(const Button::HandlerRecord& bound)
{
    if (const Button::HandlerRecord handler = bound) // NOLINT(performance-unnecessary-copy-initialization)
        handler();                                   // a copy, since it may rebind its own button
}

} // namespace

Button::Button(Clip& root, Clip& game_reel, const Table& table)
    : root_(root), game_reel_(game_reel), table_(table), scope_(root.stage().clock())
{
}

void Button::init(bool withCash)
{
    make_button("help", {88.95, rowY});
    for (std::size_t i = 0; i < lineX.size(); ++i)
        make_button(line(i), {lineX[i], lineY});
    make_button("bet", {524.95, rowY});
    make_button("double", {601.45, rowY});
    make_button("start", {681.45, rowY});

    Clip& reelClick = game_reel_.add({}, "reelClick");
    reelClick.moveTo(table_.reelClick.topLeft());
    reelClick.setHitArea({{}, table_.reelClick.size()});
    wire(reelClick);

    if (withCash)
        addKassa();
}

void Button::addKassa()
{
    // Moves the row before `cash` is made, so that `cash` keeps its own place: `help` goes from
    // 88.95 to 128.95. The area over the reels stays where it is.
    for (const auto& [name, key] : buttons_)
        if (name != "reelClick")
            key.clip->setX(key.clip->position().x() + roomForCash);
    make_button("cash", {44.45, rowY});
}

void Button::add_event(const QString& name, HandlerRecord onDown, HandlerRecord onUp)
{
    // Throws on a name that has not been made.
    Key& key = buttons_.at(name);
    key.onDown = std::move(onDown);
    key.onUp = std::move(onUp);
}

void Button::remove_events()
{
    for (auto& [name, key] : buttons_)
        key.onDown = key.onUp = nullptr;
}

void Button::enable_all()
{
    for (auto& [name, key] : buttons_)
        set_enabled(key, true);
}

void Button::disable_all()
{
    for (auto& [name, key] : buttons_)
        set_enabled(key, false);
}

void Button::push()
{
    // A second `push` before a `pop` would replace the saved handlers with empty ones.
    store_events_ = buttons_;
    remove_events();
    disable_all();
}

void Button::pop()
{
    // Assigns into the existing entries, so the references held by the pointer callbacks stay
    // good. Without a saved row this does nothing.
    for (const auto& [name, saved] : std::exchange(store_events_, {}))
        set_enabled(buttons_.at(name) = saved, saved.enabled);
}

void Button::make_button(const QString& name, QPointF place)
{
    Clip& clip = root_.add("btn_new_" + name, name);
    clip.moveTo(place);
    wire(clip);
}

void Button::wire(Clip& clip)
{
    // A `std::map` does not move its entries when others are added, which is what lets the
    // callbacks keep this reference.
    Key& key = buttons_[clip.name()] = {.clip = &clip};
    scope_.keep(clip.on(Pointer::press, [&key] {
        if (!key.enabled)
            return;
        key.clip->gotoAndStop(held);
        call(key.onDown);
    }));
    scope_.keep(clip.on(Pointer::release, [this, &key] {
        // The face is reset before the handler runs, so a handler that disables the button has the
        // last word.
        set_enabled(key, key.enabled);
        if (key.enabled)
            call(key.onUp);
    }));
    scope_.keep(clip.on(Pointer::releaseOutside, [this, &key] { set_enabled(key, key.enabled); }));
}

void Button::set_enabled(Key& key, bool state)
{
    key.enabled = state;
    key.clip->gotoAndStop(state ? up : disabled);
    if (state)
        upFaces_.erase(key.clip);
    else if (!upFaces_.contains(key.clip))
        upFaces_.emplace(key.clip, key.clip->rehearse(up));
}

} // namespace slot
